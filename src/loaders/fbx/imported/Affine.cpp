/*
 * Works out the products, inverses and decompositions of affine maps in doubles. Each entry of
 * `axes` is a column, the image of one unit vector, and nearly everything here reduces to mapping
 * vectors through those columns and to dot and cross products of them. Results are new values; no
 * operation changes its operands. `toTransform` is where a map is split into a turn, a translation
 * and a scale in floats.
 */
#include "loaders/fbx/imported/Affine.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace Zorvik {
namespace {

double dot(const Double3& a, const Double3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Double3 cross(const Double3& a, const Double3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Negative when the axes are mirrored, and zero when they lie in one plane.
double determinantOf(const Affine& m) {
    return dot(m.axes[0], cross(m.axes[1], m.axes[2]));
}

// Leaves out `m.origin`, so it suits directions and axes; whoever maps a point adds the origin
// afterwards.
Double3 mapVector(const Affine& m, const Double3& v) {
    Double3 result;
    for (size_t i = 0; i < 3; ++i)
        result[i] = m.axes[0][i] * v[0] + m.axes[1][i] * v[1] + m.axes[2][i] * v[2];
    return result;
}

// The other two axes follow cyclically, which keeps the sense of the turn the same for all three:
// about Z, `u` is X and `v` is Y, so 90 degrees take X to Y.
Affine turnAbout(size_t axis, double degrees) {
    const double angle = degrees * (std::numbers::pi / 180.0);
    const size_t u = (axis + 1) % 3;
    const size_t v = (axis + 2) % 3;
    Affine turn;
    turn.axes[u][u] = turn.axes[v][v] = std::cos(angle);
    turn.axes[u][v] = std::sin(angle);
    turn.axes[v][u] = -turn.axes[u][v];
    return turn;
}

} // namespace

Vector3 toDirection(const Double3& v) {
    const double length = std::sqrt(dot(v, v));
    return length > 0.0 ? Vector3(v[0] / length, v[1] / length, v[2] / length) : Vector3();
}

Affine Affine::translation(const Double3& offset) {
    return {.origin = offset};
}

Affine Affine::scaling(const Double3& factors) {
    return {.axes = {{{factors[0], 0, 0}, {0, factors[1], 0}, {0, 0, factors[2]}}}};
}

Affine Affine::rotation(const Double3& degrees, RotationOrder order) {
    constexpr size_t AXES[][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}};
    Affine result;
    // Each turn is multiplied on from the left, so the first axis listed acts first: `XYZ` gives Z
    // * Y * X.
    for (const size_t axis : AXES[static_cast<size_t>(order)])
        if (degrees[axis] != 0.0)
            result = turnAbout(axis, degrees[axis]) * result;
    return result;
}

Affine Affine::rotation(const Quaternion& quaternion) {
    const Matrix3x3 matrix = quaternion.normalized().toMatrix3x3();
    Affine result;
    for (uint32_t i = 0; i < 3; ++i) {
        const Vector3 axis = matrix.column(i);
        result.axes[i] = {axis.x, axis.y, axis.z};
    }
    return result;
}

Affine Affine::operator*(const Affine& b) const {
    Affine product;
    product.origin = mapVector(*this, b.origin);
    for (size_t i = 0; i < 3; ++i) {
        product.axes[i] = mapVector(*this, b.axes[i]);
        product.origin[i] += origin[i];
    }
    return product;
}

Affine Affine::inverse() const {
    const double determinant = determinantOf(*this);
    Affine result;
    // Also catches subnormal, infinite and NaN determinants, by which the division below would
    // give useless elements.
    if (!std::isnormal(determinant))
        return result;
    for (size_t row = 0; row < 3; ++row) {
        // The cross product of two columns, over the determinant, is a row of the inverse, hence
        // the swapped indices below.
        const Double3 cofactors = cross(axes[(row + 1) % 3], axes[(row + 2) % 3]);
        for (size_t column = 0; column < 3; ++column)
            result.axes[column][row] = cofactors[column] / determinant;
    }
    // Needs the finished axes of `result`. A scaling by 2 with its origin at x = 6 inverts to a
    // scaling by 0.5 with its origin at x = -3.
    result.origin = mapVector(result, subtract({}, origin));
    return result;
}

Affine Affine::scaledBy(const Double3& factors) const {
    Affine result = *this;
    for (size_t i = 0; i < 3; ++i)
        for (double& element : result.axes[i])
            element *= factors[i];
    return result;
}

Affine Affine::movedBy(const Double3& offset) const {
    Affine result = *this;
    for (size_t i = 0; i < 3; ++i)
        result.origin[i] += offset[i];
    return result;
}

Affine Affine::transposed() const {
    Affine result;
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = 0; j < 3; ++j)
            result.axes[i][j] = axes[j][i];
    return result;
}

Affine Affine::orientation() const {
    const auto unit = [](const Double3& v) -> std::optional<Double3> {
        const double length = std::sqrt(dot(v, v));
        if (!std::isnormal(length))
            return std::nullopt;
        return Double3{v[0] / length, v[1] / length, v[2] / length};
    };
    const std::optional<Double3> x = unit(axes[0]);
    if (!x)
        return {};
    const double along = dot(*x, axes[1]);
    // Takes out the part of Y that runs along X. With X at (1, 0, 0) and Y at (1, 1, 0), `along`
    // is 1 and (0, 1, 0) is left.
    const std::optional<Double3> y = unit(subtract(axes[1], {along * (*x)[0], along * (*x)[1], along * (*x)[2]}));
    if (!y)
        return {};
    Double3 z = cross(*x, *y);
    // The cross product is always right-handed, so a mirrored map needs Z flipped. A flat Z axis
    // gives 0 here and keeps the right-handed one.
    if (dot(z, axes[2]) < 0.0)
        z = subtract({}, z);
    return {.axes = {*x, *y, z}};
}

bool Affine::hasShear() const {
    // Much less than a float's precision, and much more than what products of turns and scalings leave in doubles.
    constexpr double SQUARE_ENOUGH = 1e-9;
    for (size_t i = 0; i < 3; ++i) {
        const Double3& a = axes[i];
        const Double3& b = axes[(i + 1) % 3];
        const double along = dot(a, b);
        // Compares the squared cosine of the angle without dividing by the lengths, so an axis of
        // length zero compares 0 with 0 and passes.
        if (along * along > SQUARE_ENOUGH * SQUARE_ENOUGH * dot(a, a) * dot(b, b))
            return true;
    }
    return false;
}

Transform Affine::toTransform() const {
    // Negating all three directions of a mirrored map makes them right-handed, as a quaternion
    // needs. Mirroring X alone gives the scale (-1, -1, -1) and a half turn about X.
    const float sign = determinantOf(*this) < 0.0 ? -1.0f : 1.0f;
    Vector3 scale;
    std::array<Vector3, 3> directions;
    for (uint32_t i = 0; i < 3; ++i) {
        scale[i] = sign * static_cast<float>(std::sqrt(dot(axes[i], axes[i])));
        directions[i] = sign * toDirection(axes[i]);
    }
    // An axis that is scaled to nothing still has a direction, as long as the other two have.
    for (uint32_t i = 0; i < 3; ++i)
        if (directions[i].isZero())
            directions[i] = directions[(i + 1) % 3].cross(directions[(i + 2) % 3]);

    Quaternion orientation;
    // With two or more axes scaled to nothing, the directions span no volume, and the quaternion
    // keeps its default.
    if (directions[0].cross(directions[1]).dot(directions[2]) > EPSILON)
        orientation.fromMatrix3x3({directions[0], directions[1], directions[2]});
    return {orientation, toVector3(origin), scale};
}

} // namespace Zorvik

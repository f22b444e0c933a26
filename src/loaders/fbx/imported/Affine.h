#pragma once

#include "core/math/Transform.h"

#include <array>

namespace Zorvik {

/// Imports work in double precision: a file in centimetres may nest scales of 100 and 0.01 many times over.
using Double3 = std::array<double, 3>;

/// The axes of an Euler rotation, in the order in which they are applied. The values are those of FBX files.
enum class RotationOrder { XYZ, XZY, YZX, YXZ, ZXY, ZYX };

/// A linear map followed by a translation. Unlike a `Transform` it can shear. `a * b` applies `b` first.
struct Affine {
    std::array<Double3, 3> axes = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    Double3 origin = {};

    [[nodiscard]] static Affine translation(const Double3& offset);
    [[nodiscard]] static Affine scaling(const Double3& factors);
    [[nodiscard]] static Affine rotation(const Double3& degrees, RotationOrder order = RotationOrder::XYZ);
    [[nodiscard]] static Affine rotation(const Quaternion& quaternion);

    Affine operator*(const Affine& b) const;

    /// The identity if there is no inverse.
    [[nodiscard]] Affine inverse() const;

    /// `*this * scaling(factors)`, without the product.
    [[nodiscard]] Affine scaledBy(const Double3& factors) const;
    /// `translation(offset) * *this`, without the product.
    [[nodiscard]] Affine movedBy(const Double3& offset) const;

    /// Without the translation.
    [[nodiscard]] Affine linear() const { return {.axes = axes}; }
    /// Of the linear map, which is the inverse for a turn.
    [[nodiscard]] Affine transposed() const;

    /// The turn, or turn and mirroring, that leaves a scaling with shear when it is taken out first: the X axis keeps
    /// its direction, and the Y axis stays in the plane that it spans with X. The identity if the axes are degenerate.
    [[nodiscard]] Affine orientation() const;

    /// Whether its axes are out of square, which a `Transform` can't hold. An axis scaled to nothing is square to any.
    [[nodiscard]] bool hasShear() const;

    /// Shear is lost. A mirroring gives three negative scale factors, so that an even scale stays even.
    [[nodiscard]] Transform toTransform() const;
};

[[nodiscard]] inline Vector3 toVector3(const Double3& v) {
    return {v[0], v[1], v[2]};
}

/// Of unit length, or zero.
[[nodiscard]] Vector3 toDirection(const Double3& v);

[[nodiscard]] inline Double3 subtract(const Double3& a, const Double3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

} // namespace Zorvik

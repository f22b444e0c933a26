#include "animation/Curve.h"

#include "animation/Bezier.h"

#include <vector>

namespace Zorvik {

namespace {

template <class T>
T samplePart(const Curve& curve, float t, const T& (Transform::*part)() const) {
    const T& start = (curve.start.*part)();
    const T& end = (curve.end.*part)();
    if (curve.kind == Curve::Kind::Straight)
        return bezier(t, start, end);
    if (curve.kind == Curve::Kind::Quadratic)
        return bezier(t, start, (curve.controls[0].*part)(), end);
    return bezier(t, start, (curve.controls[0].*part)(), (curve.controls[1].*part)(), end);
}

Curve curveBetween(const ObjectKeyFrame& from, const ObjectKeyFrame& to, Curve::Kind kind) {
    return {kind, from.keyFlags, from.transform, {}, to.transform};
}

/// A value of the spline's equations. Positions follow the usual algebra. Rotations ignore factors and are chained in
/// place of being summed, which is no true spline, but the look of existing animations depends on it.
struct Knot {
    friend Knot operator*(float factor, const Knot& knot) { return {factor * knot.position, knot.rotation}; }
    Knot operator+(const Knot& b) const { return {position + b.position, (rotation * b.rotation).normalized()}; }
    Knot operator-(const Knot& b) const {
        return {position - b.position, (rotation.inverse() * b.rotation).normalized()};
    }

    [[nodiscard]] Transform toTransform() const { return {rotation, position}; }

    Vector3 position;
    Quaternion rotation;
};

/// The first control of each segment, from the tridiagonal system of a natural spline, by the Thomas algorithm.
std::vector<Knot> firstControls(const std::vector<Knot>& knots) {
    const size_t last = knots.size() - 2;
    std::vector<float> diagonal(last + 1, 4.0f);
    std::vector<Knot> rows(last + 1);
    diagonal[0] = 2.0f;
    rows[0] = knots[0] + 2.0f * knots[1];
    for (size_t i = 1; i < last; ++i)
        rows[i] = 4.0f * knots[i] + 2.0f * knots[i + 1];
    diagonal[last] = 7.0f;
    rows[last] = 8.0f * knots[last] + knots[last + 1];

    for (size_t i = 1; i <= last; ++i) {
        const float factor = (i == last ? 2.0f : 1.0f) / diagonal[i - 1];
        diagonal[i] -= factor;
        rows[i] = rows[i] - factor * rows[i - 1];
    }
    rows[last] = (1.0f / diagonal[last]) * rows[last];
    for (size_t i = last; i-- > 0;)
        rows[i] = (1.0f / diagonal[i]) * (rows[i] - rows[i + 1]);
    return rows;
}

} // namespace

void Curve::sample(float t, Transform& result) const {
    if (keyFlags & Observable::UPDATE_POSITION)
        result.setPosition(samplePart(*this, t, &Transform::get_position));
    if (keyFlags & Observable::UPDATE_ROTATION)
        result.setRotation(samplePart(*this, t, &Transform::get_quaternion));
}

Array<Curve> straightCurves(std::span<const ObjectKeyFrame> keys) {
    Array<Curve> curves;
    if (keys.size() == 1)
        curves.add(curveBetween(keys[0], keys[0], Curve::Kind::Straight));
    for (size_t i = 1; i < keys.size(); ++i)
        curves.add(curveBetween(keys[i - 1], keys[i], Curve::Kind::Straight));
    return curves;
}

Array<Curve> controlledCurves(std::span<const ObjectKeyFrame> keys) {
    // Two keyframes serve as each other's controls.
    if (keys.size() == 2)
        return controlledCurves(std::array{keys[0], keys[1], keys[0], keys[1]});

    Array<Curve> curves;
    for (size_t first = 0; first + 1 < keys.size(); first += 3) {
        const size_t controlCount = std::min<size_t>(2, keys.size() - first - 2);
        Curve curve = curveBetween(keys[first], keys[first + controlCount + 1], Curve::Kind(controlCount));
        for (size_t i = 0; i < controlCount; ++i)
            curve.controls[i] = keys[first + i + 1].transform;
        curves.add(curve);
    }
    return curves;
}

Array<Curve> splineCurves(std::span<const ObjectKeyFrame> keys) {
    std::vector<Knot> knots;
    for (const ObjectKeyFrame& key : keys)
        knots.push_back({key.transform.get_position(), key.transform.get_quaternion()});

    std::vector<Knot> first = firstControls(knots);
    // A single segment has no neighbour to be smooth with, so the system says nothing about it: it is straight.
    if (first.size() == 1)
        first[0].position = bezier(1.0f / 3.0f, knots[0].position, knots[1].position);

    Array<Curve> curves;
    for (size_t i = 0; i < first.size(); ++i) {
        const bool isLast = i + 1 == first.size();
        const Knot second = isLast ? 0.5f * (knots[i + 1] + first[i]) : 2.0f * knots[i + 1] - first[i + 1];
        Curve curve = curveBetween(keys[i], keys[i + 1], Curve::Kind::Cubic);
        curve.controls = {first[i].toTransform(), second.toTransform()};
        curves.add(curve);
    }
    return curves;
}

} // namespace Zorvik

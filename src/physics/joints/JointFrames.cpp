#include "physics/joints/JointFrames.h"

namespace Zorvik {

Vector3 unitAxis(const Vector3& axis) {
    if (!std::isfinite(axis.length2()))
        return Vector3::UNIT_X;
    Vector3 unit = axis;
    unit.normalize();
    return unit;
}

AxisPair perpendicularAxes(const Vector3& first, const Vector3& second) {
    const Vector3 axis = unitAxis(first);
    Vector3 normal = axis.cross(unitAxis(second));
    if (normal.isZero())
        normal = axis.cross(std::abs(axis.x) < 0.5f ? Vector3::UNIT_X : Vector3::UNIT_Y);
    return {axis, normal.cross(axis).normalized()};
}

Quaternion rotationOntoNegativeX(const Vector3& axis) {
    // `rotationTo` comes to the same, but warns, and +X is a perfectly good axis.
    if ((axis - Vector3::UNIT_X).isZero())
        return {1.0f, 0.0f, 0.0f, 0.0f};
    return axis.rotationTo(-Vector3::UNIT_X);
}

} // namespace Zorvik

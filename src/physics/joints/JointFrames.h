#pragma once

#include "core/math/Quaternion.h"

/// Turns whatever a script calls an axis into something that Bullet can build a constraint from.
namespace Zorvik {

struct AxisPair {
    Vector3 first;
    Vector3 second;
};

/// +X stands in for an axis that has no direction. One of no length is reported.
[[nodiscard]] Vector3 unitAxis(const Vector3& axis);

/// Unit axes at right angles: `first`, and the perpendicular closest to `second`, or any if there is no such.
[[nodiscard]] AxisPair perpendicularAxes(const Vector3& first, const Vector3& second);

/// The shortest rotation that takes a unit axis onto -X, or half a turn about X if it is +X.
[[nodiscard]] Quaternion rotationOntoNegativeX(const Vector3& axis);

} // namespace Zorvik

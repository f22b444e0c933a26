/*
 * Keeps a ray's origin, unit direction and reciprocal direction in step, picks its overlap test
 * and computes its bounds. The constructor and `update` both go through `setDirection`, so the
 * reciprocal can't fall behind the direction. An update takes the position and rotation but no
 * scale, so the length stays as constructed.
 */
#include "core/shapes/Ray.h"

#include "core/math/Transform.h"
#include "core/shapes/Overlap.h"

namespace Zorvik {

Ray::Ray(const Vector3& origin, const Vector3& direction, float length)
    : Shape(ShapeType::Ray), origin(origin), length(length), magnitude(direction.length()) {
    setDirection(direction / magnitude);
}

void Ray::setDirection(const Vector3& unit) {
    direction = unit;
    reciprocalDirection = Vector3::ONE / unit;
}

void Ray::update(const Transform& transform) {
    origin = transform.get_position();
    setDirection(transform.get_quaternion().rotVector3(direction));
}

bool Ray::intersects(const Shape& other) const {
    switch (other.getType()) {
    case ShapeType::AABox: return overlap(*this, static_cast<const AABox&>(other));
    case ShapeType::Sphere: return overlap(*this, static_cast<const Sphere&>(other));
    default: return noIntersectionTest();
    }
}

void Ray::getAABox(AABox& out) const {
    Vector3 end = origin;
    for (uint32_t axis = 0; axis < 3; ++axis)
        if (direction[axis] != 0.0f) // An infinite length times 0 is not a number.
            end[axis] += direction[axis] * length;
    // Starts as a point and grows to the end: from the origin along -X with length 5, x runs from
    // -5 to 0.
    out = AABox(origin, origin);
    out.min.min(end);
    out.max.max(end);
    // `min` and `max` were changed directly, so the stored size must be set again.
    out.size = out.getSize();
}

} // namespace Zorvik

/*
 * Updates, tests and bounds spheres, and fits one around a set of points. `update` derives the
 * world centre and radius from the local ones, so repeated updates don't accumulate. The tests and
 * the bounds then read that world form.
 */
#include "core/shapes/Sphere.h"

#include "core/math/Transform.h"
#include "core/shapes/Overlap.h"

#include <algorithm>

namespace Zorvik {

void Sphere::update(const Transform& transform) {
    center = transform.transformPoint(localCenter);
    // A scale of (1, -3, 2) turns a local radius of 2 into 6.
    radius = transform.get_scale().abs().max() * localRadius;
}

bool Sphere::intersects(const Shape& other) const {
    switch (other.getType()) {
    case ShapeType::AABox: return overlap(static_cast<const AABox&>(other), *this);
    case ShapeType::Convex:
    case ShapeType::Pyramid:
    case ShapeType::Frustum: return overlap(static_cast<const Convex&>(other), *this);
    case ShapeType::Sphere: return overlap(*this, static_cast<const Sphere&>(other));
    default: return noIntersectionTest();
    }
}

bool Sphere::contains(const Shape& other) const {
    if (other.getType() != ShapeType::Sphere)
        return noContainmentTest("No contains test for these shapes :(");
    const auto& inner = static_cast<const Sphere&>(other);
    // Radii 3 and 1 need centres less than 2 apart. An inner sphere larger than this one makes the
    // left side negative, so the test fails.
    return radius - inner.radius > center.distance(inner.center);
}

void Sphere::getAABox(AABox& out) const {
    out = AABox(center - radius, center + radius);
}

Sphere computeBoundingSphere(std::span<const Vector3> points) {
    const Vector3 center = AABox::around(points).getCenter();
    float radius2 = 0.0f;
    // Squared distances are enough to find the farthest point, which leaves a single square root
    // for the end.
    for (const Vector3& point : points)
        radius2 = std::max(radius2, center.distance2(point));
    return {center, std::sqrt(radius2)};
}

} // namespace Zorvik

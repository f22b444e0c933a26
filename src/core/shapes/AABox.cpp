/*
 * Builds, moves and tests axis-aligned boxes through their two extreme corners. An update derives
 * both corners from the stored size, so repeated updates do not accumulate. The type tag of the
 * other shape selects the overlap test, and it is also what makes each static cast valid.
 */
#include "core/shapes/AABox.h"

#include "core/math/Transform.h"
#include "core/shapes/Overlap.h"

namespace Zorvik {

AABox AABox::around(std::span<const Vector3> points) {
    // The limits start inverted, so the first point replaces both corners.
    Vector3 low = Vector3::ONE * MAX_ZFLOAT;
    Vector3 high = -low;
    for (const Vector3& point : points) {
        low.min(point);
        high.max(point);
    }
    return {low, high};
}

void AABox::update(const Transform& transform) {
    // The abs keeps min below max under a negative scale: size (2, 2, 2) scaled by (-3, 1, 1)
    // gives half (3, 1, 1).
    const Vector3 half = (transform.get_scale() * size).abs() * 0.5f;
    min = transform.get_position() - half;
    max = transform.get_position() + half;
}

bool AABox::intersects(const Shape& other) const {
    switch (other.getType()) {
    case ShapeType::AABox: return overlap(*this, static_cast<const AABox&>(other));
    case ShapeType::Box: return overlap(*this, static_cast<const Box&>(other));
    case ShapeType::Convex: return overlap(*this, static_cast<const Convex&>(other));
    case ShapeType::Sphere: return overlap(*this, static_cast<const Sphere&>(other));
    default: return noIntersectionTest();
    }
}

bool AABox::contains(const Shape& other) const {
    if (other.getType() == ShapeType::Pyramid || other.getType() == ShapeType::Ray)
        return noContainmentTest();
    // Comparing extents is enough, since a shape lies within an aligned box when its own bounds
    // do.
    AABox inner;
    other.getAABox(inner);
    return min.x <= inner.min.x && inner.max.x <= max.x && min.y <= inner.min.y && inner.max.y <= max.y &&
           min.z <= inner.min.z && inner.max.z <= max.z;
}

std::array<Vector3, 8> AABox::getCorners() const {
    std::array<Vector3, 8> corners;
    // Index 5 has bits 0 and 2 set, which gives (max.x, min.y, max.z).
    for (uint32_t i = 0; i < corners.size(); ++i)
        corners[i] = {i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z};
    return corners;
}

} // namespace Zorvik

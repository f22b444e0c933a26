/*
 * Keeps an oriented box's axes, corners and bounds in step with its world transform, and tests
 * other shapes against them. Both setLocalTransform and update end in place, the one method that
 * writes this derived data. Overlap tests are handed on by type, while containment is decided here
 * by checking vertices in the box's own frame.
 */
#include "core/shapes/Box.h"

#include "core/shapes/Overlap.h"

#include <algorithm>

namespace Zorvik {

namespace {

constexpr std::array<Vector3, 8> CORNER_SIGNS = {
    {{1, -1, 1}, {-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}, {-1, 1, 1}}};

} // namespace

Box::Box(const Transform& local) : Shape(ShapeType::Box) {
    setLocalTransform(local);
}

void Box::setLocalTransform(const Transform& transform) {
    local = transform;
    place(local);
}

void Box::update(const Transform& transform) {
    // The local transform stays untouched, so each update starts from the same offset.
    place(transform * local);
}

void Box::place(const Transform& placement) {
    // The order matters: axes and corners are read from world, and bounds from the finished
    // corners.
    world = placement;
    axes = world.getRotationMatrix();
    for (uint32_t i = 0; i < corners.size(); ++i)
        corners[i] = world.transformPoint(CORNER_SIGNS[i] * 0.5f);
    bounds = AABox::around(corners);
}

bool Box::intersects(const Shape& other) const {
    switch (other.getType()) {
    case ShapeType::AABox: return overlap(static_cast<const AABox&>(other), *this);
    case ShapeType::Convex:
    case ShapeType::Pyramid:
    case ShapeType::Frustum: return overlap(*this, static_cast<const Convex&>(other));
    case ShapeType::Sphere: return overlap(*this, static_cast<const Sphere&>(other));
    default: return noIntersectionTest();
    }
}

bool Box::contains(const Shape& other) const {
    switch (other.getType()) {
    // The returned array is a temporary that lives until containsAll returns, so the span over it
    // stays valid.
    case ShapeType::AABox: return containsAll(static_cast<const AABox&>(other).getCorners());
    case ShapeType::Box: return containsAll(static_cast<const Box&>(other).corners);
    case ShapeType::Convex:
    case ShapeType::Pyramid:
    case ShapeType::Frustum: return containsAll(static_cast<const Convex&>(other).getWorldVertices());
    default: return noContainmentTest("Not implemented");
    }
}

bool Box::containsPoint(const Vector3& point) const {
    // Taking abs lets three comparisons cover all six faces.
    const Vector3 offset = toBoxFrame(point).abs();
    const Vector3 half = getHalfSize();
    return offset.x <= half.x && offset.y <= half.y && offset.z <= half.z;
}

bool Box::containsAll(std::span<const Vector3> points) const {
    // A box is convex, so it holds a whole polyhedron once it holds every vertex. An empty span
    // gives true.
    return std::all_of(points.begin(), points.end(), [this](const Vector3& point) { return containsPoint(point); });
}

Vector3 Box::toBoxFrame(const Vector3& point) const {
    const Vector3 offset = point - world.get_position();
    // Dotting with unit axes undoes the rotation but not the scale, so results compare with
    // getHalfSize and not with 0.5.
    return {getAxis(0).dot(offset), getAxis(1).dot(offset), getAxis(2).dot(offset)};
}

} // namespace Zorvik

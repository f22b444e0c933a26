#include "core/shapes/Convex.h"

#include "core/shapes/Overlap.h"

#include <algorithm>

namespace Zorvik {

Convex::Convex(const Array<Vector3>& vertices, const Array<uint32_t>& indices) : Convex(ShapeType::Convex) {
    set(vertices, indices);
}

void Convex::set(const Array<Vector3>& vertices, const Array<uint32_t>& triangles) {
    localVertices = vertices;
    worldVertices = localVertices;
    indices = triangles;
    // Rounding decides how many normals are distinct, so room for all of them keeps `update` from allocating.
    normals.reserve(indices.count() / 3);
    computeNormals();
    computeBounds();
}

void Convex::update(const Transform& placement) {
    for (uint32_t i = 0; i < localVertices.count(); ++i)
        worldVertices[i] = placement.transformPoint(localVertices[i]);
    computeNormals();
    computeBounds();
    transform = placement;
}

void Convex::computeNormals() {
    normals.truncate(0);
    for (uint32_t i = 0; i + 2 < indices.count(); i += 3) {
        const Vector3 a = worldVertices[indices[i]];
        const Vector3 b = worldVertices[indices[i + 1]];
        const Vector3 c = worldVertices[indices[i + 2]];
        const Vector3 normal = (b - a).cross(c - b).normalized();
        const auto isParallel = [&](const Normal& known) { return known.normal == normal || known.normal == -normal; };
        if (std::none_of(normals.begin(), normals.end(), isParallel))
            normals.add({Interval::project(worldVertices, normal), normal});
    }
}

void Convex::computeBounds() {
    bounds = AABox::around(worldVertices);
}

Vector2 Convex::project(const Vector3& axis) const {
    const Interval range = Interval::project(worldVertices, axis);
    return {range.min, range.max};
}

bool Convex::intersects(const Shape& other) const {
    switch (other.getType()) {
    case ShapeType::AABox: return overlap(static_cast<const AABox&>(other), *this);
    case ShapeType::Box: return overlap(static_cast<const Box&>(other), *this);
    case ShapeType::Convex: return overlap(*this, static_cast<const Convex&>(other));
    case ShapeType::Sphere: return overlap(*this, static_cast<const Sphere&>(other));
    default: return noIntersectionTest();
    }
}

bool Convex::contains(const Shape& other) const {
    if (other.getType() != ShapeType::AABox)
        return noContainmentTest();
    const auto& box = static_cast<const AABox&>(other);
    const auto spansBox = [&box](const Normal& face) { return face.contains(box.project(face.normal)); };
    return bounds.contains(box) && std::all_of(normals.begin(), normals.end(), spansBox);
}

} // namespace Zorvik

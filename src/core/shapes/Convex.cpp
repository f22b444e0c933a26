/*
 * Maintains a polyhedron's world vertices, its distinct face normals with the interval covered
 * along each, and its bounds, which the overlap tests read. Building runs findNormals, which
 * compares faces to drop parallel ones and remembers one face for each normal it keeps. An update
 * moves the vertices and recomputes just those normals, so the costly search is not repeated.
 * World vertices must be current before normals or bounds are computed from them.
 */
#include "core/shapes/Convex.h"

#include "core/shapes/Overlap.h"

#include <algorithm>

namespace Zorvik {

namespace {

Vector3 faceNormal(const Array<Vector3>& vertices, const Array<uint32_t>& indices, uint32_t first) {
    const Vector3 a = vertices[indices[first]];
    const Vector3 b = vertices[indices[first + 1]];
    const Vector3 c = vertices[indices[first + 2]];
    // The opposite winding only flips the sign. A triangle without area has a zero cross product,
    // for which normalized logs a warning and returns +Y.
    return (b - a).cross(c - b).normalized();
}

} // namespace

Convex::Convex(const Array<Vector3>& vertices, const Array<uint32_t>& indices) : Convex(ShapeType::Convex) {
    set(vertices, indices);
}

Convex::Convex(const Array<Vector3>& vertices, const Array<uint32_t>& triangles, uint64_t& stepsLeft)
    : Convex(ShapeType::Convex) {
    localVertices = vertices;
    worldVertices = localVertices;
    indices = triangles;
    // A search that stops early has found only some of the normals, and testing with those could
    // miss a gap. Everything is therefore cleared together.
    if (!findNormals(stepsLeft)) {
        localVertices.clear();
        worldVertices.clear();
        indices.clear();
        normals.clear();
        normalFaces.clear();
    }
    computeBounds();
}

void Convex::set(const Array<Vector3>& vertices, const Array<uint32_t>& triangles) {
    localVertices = vertices;
    worldVertices = localVertices;
    indices = triangles;
    uint64_t unbounded = UINT64_MAX;
    (void)findNormals(unbounded);
    computeBounds();
}

void Convex::update(const Transform& placement) {
    // Starts from the local vertices each time, so rounding does not build up. Both arrays have
    // the same count, as the code that fills them copies one to the other.
    for (uint32_t i = 0; i < localVertices.count(); ++i)
        worldVertices[i] = placement.transformPoint(localVertices[i]);
    computeNormals();
    computeBounds();
    transform = placement;
}

bool Convex::findNormals(uint64_t& stepsLeft) {
    normals.truncate(0);
    normalFaces.truncate(0);
    const auto take = [&stepsLeft](uint64_t steps) {
        // Tested before the subtraction, because an unsigned count would wrap round below zero. A
        // refusal takes nothing.
        if (steps > stepsLeft)
            return false;
        stepsLeft -= steps;
        return true;
    };
    // An incomplete triangle at the end is skipped: 7 indices give faces at 0 and 3. Writing
    // count() - 2 instead would wrap round for an empty array.
    for (uint32_t i = 0; i + 2 < indices.count(); i += 3) {
        if (!take(normals.count()))
            return false;
        const Vector3 normal = faceNormal(worldVertices, indices, i);
        // Opposite faces share one axis, and the interval along it has an end for each. The 12
        // triangles of a cube thus leave 3 normals.
        const auto isParallel = [&](const Normal& known) { return known.normal == normal || known.normal == -normal; };
        if (std::any_of(normals.begin(), normals.end(), isParallel))
            continue;
        // Paid only for a new direction, since a parallel face is never projected.
        if (!take(worldVertices.count()))
            return false;
        normals.add({Interval::project(worldVertices, normal), normal});
        // Sits at the same index as its normal, which is how computeNormals pairs the two arrays.
        normalFaces.add(i);
    }
    return true;
}

void Convex::computeNormals() {
    // Moving, turning and scaling keep parallel faces parallel, so the chosen faces still stand
    // for the rest.
    for (uint32_t i = 0; i < normals.count(); ++i) {
        normals[i].normal = faceNormal(worldVertices, indices, normalFaces[i]);
        // Assigns only the Interval base, which leaves the normal set just above in place.
        static_cast<Interval&>(normals[i]) = Interval::project(worldVertices, normals[i].normal);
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
    // The bounds turn away most distant boxes cheaply. The polyhedron is what the slabs along its
    // normals have in common, so a box must fit inside each one.
    return bounds.contains(box) && std::all_of(normals.begin(), normals.end(), spansBox);
}

} // namespace Zorvik

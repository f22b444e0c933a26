/*
 * Decides whether two shapes overlap. Polyhedra and oriented boxes are projected on face normals
 * and box axes, and a gap along one of these proves them apart, so the loops stop at the first. A
 * sphere against a box is a nearest-point test instead, and a ray against an aligned box is
 * clipped axis by axis. The small projection helpers let the same loops serve different kinds of
 * shape.
 */
#include "core/shapes/Overlap.h"

#include <algorithm>

namespace Zorvik {

namespace {

/// Whether no face normal of `convex` separates it from the shape that `project` lays along an axis.
template <typename Project>
bool overlapsAlongNormals(const Convex& convex, Project project) {
    for (const Convex::Normal& face : convex.getNormals())
        if (!face.overlaps(project(face.normal)))
            return false;
    return true;
}

/// The same for the three axes of a box.
template <typename Project>
bool overlapsAlongAxes(const Box& box, Project project) {
    const Vector3 half = box.getHalfSize();
    for (uint32_t i = 0; i < 3; ++i) {
        const Vector3 axis = box.getAxis(i);
        // Along its own axis the box reaches exactly half[i] to either side of its centre, so its
        // corners need no projecting.
        const float middle = axis.dot(box.getWorldTransform().get_position());
        if (!Interval{middle - half[i], middle + half[i]}.overlaps(project(axis)))
            return false;
    }
    return true;
}

auto projectionOf(std::span<const Vector3> points) {
    // The span is copied but does not own the points, which must outlive the returned function.
    return [points](const Vector3& axis) { return Interval::project(points, axis); };
}

auto projectionOf(const AABox& box) {
    // Holds a reference, so the box must outlive the returned function. The callers here use it
    // within one expression.
    return [&box](const Vector3& axis) { return box.project(axis); };
}

bool isWithinReach(const Vector3& min, const Vector3& max, const Vector3& point, float reach) {
    // Clamping the point to the box gives the nearest point of the box, or the point itself when
    // it is inside. For a box from -1 to 1, the point (3, 0, 0) clamps to (1, 0, 0), so a reach of
    // 2 just touches: 4 <= 4.
    Vector3 nearest = point;
    nearest.max(min);
    nearest.min(max);
    return nearest.distance2(point) <= reach * reach;
}

} // namespace

bool overlap(const AABox& a, const AABox& b) {
    return !(a.min.x > b.max.x || b.min.x > a.max.x || a.min.y > b.max.y || b.min.y > a.max.y || a.min.z > b.max.z ||
             b.min.z > a.max.z);
}

bool overlap(const AABox& aligned, const Box& box) {
    // Comparing the bounds is the projection test along the three world axes, which are the
    // aligned box's own. Only the oriented box's axes then remain.
    return overlap(aligned, box.getBounds()) && overlapsAlongAxes(box, projectionOf(aligned));
}

bool overlap(const AABox& box, const Convex& convex) {
    return overlap(box, convex.getBounds()) && overlapsAlongNormals(convex, projectionOf(box));
}

bool overlap(const AABox& box, const Sphere& sphere) {
    return isWithinReach(box.min, box.max, sphere.getCenter(), sphere.getRadius());
}

bool overlap(const Box& box, const Convex& convex) {
    return overlapsAlongNormals(convex, projectionOf(box.getCorners())) &&
           overlapsAlongAxes(box, projectionOf(convex.getWorldVertices()));
}

bool overlap(const Box& box, const Sphere& sphere) {
    const Vector3 half = box.getHalfSize();
    // In its own frame the box is aligned and centred on zero, so the aligned test serves. That
    // frame keeps world units, so the radius needs no scaling.
    return isWithinReach(-half, half, box.toBoxFrame(sphere.getCenter()), sphere.getRadius());
}

bool overlap(const Convex& a, const Convex& b) {
    return overlapsAlongNormals(a, projectionOf(b.getWorldVertices())) &&
           overlapsAlongNormals(b, projectionOf(a.getWorldVertices()));
}

bool overlap(const Convex& convex, const Sphere& sphere) {
    return overlapsAlongNormals(convex, [&sphere](const Vector3& axis) {
        // A sphere reaches its radius either way along any axis of unit length, which the face
        // normals are.
        const float middle = axis.dot(sphere.getCenter());
        return Interval{middle - sphere.getRadius(), middle + sphere.getRadius()};
    });
}

bool overlap(const Ray& ray, const AABox& box) {
    const Vector3 toMin = box.min - ray.getOrigin();
    const Vector3 toMax = box.max - ray.getOrigin();
    // The line lies within all the slabs handled so far between entry and exit, and these start
    // out as the whole line. From the origin along +X, a box from x = 2 to 4 narrows them to 2 and
    // 4.
    float entry = -INF_ZFLOAT;
    float exit = INF_ZFLOAT;
    for (uint32_t axis = 0; axis < 3; ++axis) {
        const float reciprocal = ray.getReciprocalDirection()[axis];
        // A ray that runs in the plane of a face would multiply 0 by infinity.
        if (std::isinf(reciprocal)) {
            // Without movement along this axis, the origin itself has to lie between the two
            // planes. Lying on one of them counts.
            if (toMin[axis] > 0.0f || toMax[axis] < 0.0f)
                return false;
            continue;
        }
        const float atMin = toMin[axis] * reciprocal;
        const float atMax = toMax[axis] * reciprocal;
        // A negative direction meets the max plane first, so the two distances are sorted before
        // they narrow the range.
        entry = std::max(entry, std::min(atMin, atMax));
        exit = std::min(exit, std::max(atMin, atMax));
    }
    // A negative exit means that the box lies behind the origin, while a negative entry only means
    // that the ray starts inside. A box that begins exactly at the ray's length is not hit.
    return exit >= 0.0f && entry <= exit && entry < ray.getLength();
}

bool overlap(const Ray& ray, const Sphere& sphere) {
    const Vector3 toCenter = sphere.getCenter() - ray.getOrigin();
    // With a unit direction, this is how far along the ray the point nearest to the centre lies.
    // The clamp below keeps that point on a finite ray.
    float along = ray.getDirection().dot(toCenter);
    // An infinite ray counts as a whole line.
    if (ray.getLength() != INF_ZFLOAT)
        along = std::max(0.0f, std::min(along, ray.getLength()));
    // Both points are relative to the ray's origin, so it need not be added back.
    return toCenter.distance2(ray.getDirection() * along) <= sphere.getRadius() * sphere.getRadius();
}

bool overlap(const Sphere& a, const Sphere& b) {
    const float reach = a.getRadius() + b.getRadius();
    // Spheres that only touch do not overlap: radii 1 and 2 at a distance of 3 compare 9 < 9.
    return a.getCenter().distance2(b.getCenter()) < reach * reach;
}

} // namespace Zorvik

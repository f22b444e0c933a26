#pragma once

#include "core/math/Vector3.h"
#include "core/shapes/Shape.h"

#include <span>

namespace Zorvik {

class Sphere final : public Shape {
public:
    /// The unit sphere about the origin.
    Sphere() : Sphere({}, 1.0f) {}
    Sphere(const Vector3& center, float radius)
        : Shape(ShapeType::Sphere), center(center), radius(radius), localCenter(center), localRadius(radius) {}
    /// The unit sphere, updated with `transform`.
    explicit Sphere(const Transform& transform) : Sphere() { update(transform); }

    [[nodiscard]] const Vector3& getCenter() const { return center; }
    [[nodiscard]] float getRadius() const { return radius; }

    /// The radius grows by the scale component of the largest magnitude.
    void update(const Transform& transform) override;
    /// With AABox, Convex, Pyramid, Frustum and Sphere. Two spheres that only touch don't intersect.
    [[nodiscard]] bool intersects(const Shape& other) const override;
    /// Of a Sphere that doesn't touch the surface.
    [[nodiscard]] bool contains(const Shape& other) const override;
    void getAABox(AABox& out) const override;
    [[nodiscard]] std::unique_ptr<Shape> clone() const override { return cloneOf(*this); }

private:
    Vector3 center;
    float radius;
    Vector3 localCenter;
    float localRadius;
};

/// The sphere about the centre of the points' bounding box that just holds them, which need not be the smallest one.
/// Without points, a sphere of radius 0 at the origin.
[[nodiscard]] Sphere computeBoundingSphere(std::span<const Vector3> points);

} // namespace Zorvik

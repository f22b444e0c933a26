#pragma once

#include "core/shapes/Interval.h"
#include "core/shapes/Shape.h"

#include <array>

namespace Zorvik {

/// An axis-aligned box. Its faces belong to it, so boxes that only touch intersect.
class AABox final : public Shape {
public:
    /// The unit cube about the origin.
    AABox() : AABox(1.0f, 1.0f, 1.0f) {}
    AABox(const Vector3& min, const Vector3& max) : Shape(ShapeType::AABox), min(min), max(max), size(max - min) {}
    /// A box of that size about the origin.
    AABox(float x, float y, float z) : AABox(Vector3(x, y, z) * -0.5f, Vector3(x, y, z) * 0.5f) {}

    /// The smallest box that holds the points. Without any, `min` is MAX_ZFLOAT and `max` its negative.
    [[nodiscard]] static AABox around(std::span<const Vector3> points);

    /// Centres the box on the position and scales its `size`. The rotation is ignored.
    void update(const Transform& transform) override;
    /// With AABox, Box, Convex and Sphere.
    [[nodiscard]] bool intersects(const Shape& other) const override;
    /// Of AABox, Box, Convex, Frustum and Sphere.
    [[nodiscard]] bool contains(const Shape& other) const override;
    void getAABox(AABox& out) const override { out = AABox(min, max); }
    [[nodiscard]] std::unique_ptr<Shape> clone() const override { return cloneOf(*this); }

    /// The extent in the world, which differs from `size` after a scaled update.
    [[nodiscard]] Vector3 getSize() const { return max - min; }
    [[nodiscard]] Vector3 getCenter() const { return (min + max) * 0.5f; }
    /// Bits 0, 1 and 2 of the index choose `max` over `min` for x, y and z.
    [[nodiscard]] std::array<Vector3, 8> getCorners() const;

    [[nodiscard]] Interval project(const Vector3& axis) const {
        Vector3 low = axis * min;
        Vector3 high = axis * max;
        low.min(high);
        high.max(axis * min);
        return {low.x + low.y + low.z, high.x + high.y + high.z};
    }

    Vector3 min;
    Vector3 max;
    /// The local size, which `update` scales.
    Vector3 size;
};

} // namespace Zorvik

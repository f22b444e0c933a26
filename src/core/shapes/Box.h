#pragma once

#include "core/math/Transform.h"
#include "core/shapes/AABox.h"

namespace Zorvik {

/// An oriented box: the unit cube about the origin, placed by its world transform.
class Box final : public Shape {
public:
    Box() : Box(1.0f, 1.0f, 1.0f) {}
    /// A box of that size about the origin.
    Box(float x, float y, float z) : Box(Transform({}, {}, {x, y, z})) {}
    /// See `setLocalTransform`.
    explicit Box(const Transform& local);

    /// The scale is the box's size; the position and rotation are its offset from the owner. Until the next
    /// `update`, the box lies as if the owner were at the origin.
    void setLocalTransform(const Transform& transform);
    [[nodiscard]] const Transform& getLocalTransform() const { return local; }
    [[nodiscard]] const Transform& getWorldTransform() const { return world; }

    void update(const Transform& transform) override;
    /// With AABox, Convex, Pyramid, Frustum and Sphere.
    [[nodiscard]] bool intersects(const Shape& other) const override;
    /// Of AABox, Box, Convex, Pyramid and Frustum.
    [[nodiscard]] bool contains(const Shape& other) const override;
    void getAABox(AABox& out) const override { out = bounds; }
    [[nodiscard]] std::unique_ptr<Shape> clone() const override { return cloneOf(*this); }

    /// The faces count as inside.
    [[nodiscard]] bool containsPoint(const Vector3& point) const;

    /// In the world. By the signs of their local x, y and z: +-+, --+, ---, +--, +++, ++-, -+-, -++.
    [[nodiscard]] const std::array<Vector3, 8>& getCorners() const { return corners; }
    [[nodiscard]] const AABox& getBounds() const { return bounds; }
    /// One of its three unit axes, in the world.
    [[nodiscard]] Vector3 getAxis(uint32_t index) const { return axes.column(index); }
    /// Never negative, even for a mirrored box.
    [[nodiscard]] Vector3 getHalfSize() const { return world.get_scale().abs() * 0.5f; }
    /// A world point, measured from the centre along the box's axes, in world units.
    [[nodiscard]] Vector3 toBoxFrame(const Vector3& point) const;

private:
    void place(const Transform& placement);
    [[nodiscard]] bool containsAll(std::span<const Vector3> points) const;

    Transform world;
    Transform local;
    // Derived from `world`, since a box is tested far more often than it moves.
    Matrix3x3 axes;
    std::array<Vector3, 8> corners;
    AABox bounds;
};

} // namespace Zorvik

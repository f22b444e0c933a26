#pragma once

#include "core/Array.h"
#include "core/math/Transform.h"
#include "core/math/Vector2.h"
#include "core/shapes/AABox.h"

namespace Zorvik {

/// A closed convex polyhedron. Meant for a few dozen faces: building it compares each face's normal with those of all
/// the faces before it, and `update` projects every vertex on each distinct normal.
class Convex : public Shape {
public:
    /// A face direction in the world, with the interval that the polyhedron covers along it. It may point either
    /// way, and stands for both of two opposite faces.
    struct Normal : Interval {
        Vector3 normal;
    };

    /// Three indices make a triangle, in either winding.
    Convex(const Array<Vector3>& vertices, const Array<uint32_t>& indices);
    /// The same, taking from `stepsLeft` one step for each normal that a face is compared with and for each vertex
    /// that is projected. Once they run out it gives up, and is left empty with no vertices.
    Convex(const Array<Vector3>& vertices, const Array<uint32_t>& triangles, uint64_t& stepsLeft);

    /// Until the next `update`, the world vertices are the local ones.
    void set(const Array<Vector3>& vertices, const Array<uint32_t>& triangles);

    void update(const Transform& placement) override;
    /// With AABox, Box, Convex and Sphere.
    [[nodiscard]] bool intersects(const Shape& other) const override;
    /// Of an AABox.
    [[nodiscard]] bool contains(const Shape& other) const override;
    void getAABox(AABox& out) const override { out = bounds; }
    [[nodiscard]] std::unique_ptr<Shape> clone() const override { return cloneOf(*this); }

    /// The smallest (x) and largest (y) value of `axis · vertex` over the world vertices.
    [[nodiscard]] Vector2 project(const Vector3& axis) const;

    /// The one given to the last `update`.
    [[nodiscard]] const Transform& getTransform() const { return transform; }
    [[nodiscard]] const Array<Vector3>& getWorldVertices() const { return worldVertices; }
    [[nodiscard]] const Array<Vector3>& getLocalVertices() const { return localVertices; }
    [[nodiscard]] const Array<uint32_t>& getIndices() const { return indices; }
    [[nodiscard]] std::span<const Normal> getNormals() const { return normals; }
    [[nodiscard]] const AABox& getBounds() const { return bounds; }

protected:
    /// An empty polyhedron.
    explicit Convex(ShapeType type) : Shape(type) {}

private:
    /// False once `stepsLeft` has run out.
    bool findNormals(uint64_t& stepsLeft);
    /// Those of the faces that `findNormals` chose, from the world vertices.
    void computeNormals();
    void computeBounds();

    Transform transform;
    Array<Vector3> worldVertices;
    Array<Vector3> localVertices;
    Array<uint32_t> indices;
    Array<Normal> normals;
    /// The first index of a face for each of `normals`.
    Array<uint32_t> normalFaces;
    AABox bounds;
};

} // namespace Zorvik

#pragma once

#include "physics/Geom.h"
#include "physics/MeshSource.h"

#include <array>

class btConvexHullShape;

/// The geometries that are made from render meshes. What is missing from the source is logged as an error and left
/// out, and so is a triangle with a bad index.
namespace Zorvik {

/// Weighs 1, whatever its size.
class ConvexHullGeom final : public Geom {
public:
    /// A hull without points, to be filled with `addVertex`.
    explicit ConvexHullGeom(const Transform& offset);

    /// A hull of a few dozen points, about 0.08 larger all round than the triangles.
    ConvexHullGeom(const MeshSource& source, const Transform& offset);

    [[nodiscard]] SharedPtr<Geom> clone() const override { return new ConvexHullGeom(*this); }
    [[nodiscard]] bool isEmpty() const override { return getNumberOfVertices() == 0; }

    /// The point is moved by the geometry's offset, which then acts on it once more as on the whole shape. Of a batch
    /// of points only the last needs `updateLocalAABB`.
    void addVertex(const Vector3& point, bool updateLocalAABB = true);

    [[nodiscard]] uint32_t getNumberOfVertices() const;

    /// With `getScaling` applied. A bad index logs an error and gives zero.
    [[nodiscard]] Vector3 getVertex(uint32_t index) const;

    /// The edges lead from each point to the next, and from the last to the first.
    [[nodiscard]] uint32_t getEdgeCount() const { return getNumberOfVertices(); }

    /// Before `getScaling`. The index must be below `getEdgeCount`.
    [[nodiscard]] std::array<Vector3, 2> getEdge(uint32_t index) const;

private:
    ConvexHullGeom(const ConvexHullGeom& source);

    [[nodiscard]] btConvexHullShape& hull() const;
};

/// The exact triangles, for static scenery. Copies share them. It has no mass.
class TriangleMeshGeom final : public Geom {
public:
    TriangleMeshGeom(const MeshSource& source, const Transform& offset);
    ~TriangleMeshGeom() override;

    [[nodiscard]] SharedPtr<Geom> clone() const override { return new TriangleMeshGeom(*this); }
    [[nodiscard]] bool isEmpty() const override { return getTriangleCount() == 0; }

    [[nodiscard]] uint32_t getTriangleCount() const;

    /// Before `getScaling`. The index must be below `getTriangleCount`.
    [[nodiscard]] std::array<Vector3, 3> getTriangle(uint32_t index) const;

private:
    struct Triangles;

    TriangleMeshGeom(std::shared_ptr<Triangles> triangles, const Transform& offset);
    TriangleMeshGeom(const TriangleMeshGeom& source);

    [[nodiscard]] static std::shared_ptr<Triangles> buildTriangleMesh(const MeshSource& source, const Vector3& scale);

    std::shared_ptr<Triangles> triangles;
};

} // namespace Zorvik

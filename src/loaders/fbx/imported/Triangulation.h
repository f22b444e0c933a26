#pragma once

#include "core/math/Vector3.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Zorvik {

struct ImportedMesh;

/// A mesh's polygons cut into triangles of the same winding. One of n corners gives n - 2, concave or not.
struct Triangulation {
    /// Takes the tests for ears that it makes from `earTestsLeft`. Once they are all taken it stops, with
    /// `ranOutOfTests` set and the triangles made so far.
    Triangulation(const ImportedMesh& mesh, uint64_t& earTestsLeft);

    std::vector<uint32_t> corners;  ///< Three for each triangle. They number the mesh's polygon vertices.
    std::vector<uint32_t> polygons; ///< The one that each triangle was cut from.
    bool hadOnlyTriangles = true;
    bool ranOutOfTests = false;
};

/// The unit normal of the polygon whose corners are `points[indices[i]]`, or zero if it has no area.
[[nodiscard]] Vector3 polygonNormal(std::span<const Vector3> points, std::span<const uint32_t> indices);

} // namespace Zorvik

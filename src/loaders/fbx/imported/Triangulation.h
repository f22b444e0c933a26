#pragma once

#include "core/math/Vector3.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Zorvik {

struct ImportedMesh;

/// A mesh's polygons cut into triangles of the same winding. One of n corners gives n - 2, concave or not.
struct Triangulation {
    explicit Triangulation(const ImportedMesh& mesh);

    std::vector<uint32_t> corners;  ///< Three for each triangle. They number the mesh's polygon vertices.
    std::vector<uint32_t> polygons; ///< The one that each triangle was cut from.
    bool hadOnlyTriangles = true;
};

/// The unit normal of the polygon whose corners are `points[indices[i]]`, or zero if it has no area.
[[nodiscard]] Vector3 polygonNormal(std::span<const Vector3> points, std::span<const uint32_t> indices);

} // namespace Zorvik

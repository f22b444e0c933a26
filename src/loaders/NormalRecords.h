#pragma once

#include "core/math/Vector3.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Zorvik {

class Mesh;

/// Makes vertex normals from the normals of triangle corners, and splits the vertices that need more than one.
///
/// The corners of a vertex whose smoothing groups share a bit share a normal. A corner without groups shares its
/// normal with at most one other, which must have no groups either and point the same way.
class NormalRecords {
public:
    /// Turns the sum of some corners' normals, which may be zero, into their vertex's normal.
    /// `isCopy` tells a vertex that was split off from one that the mesh had.
    using Finish = Vector3 (*)(Vector3 sum, bool isCopy);

    explicit NormalRecords(uint32_t cornerCount) : recordOfCorner(cornerCount, NONE) {}

    /// `corner` is a position in the index list, and `vertex` the index that stands there.
    void add(uint32_t corner, uint32_t vertex, const Vector3& normal, uint32_t groups);

    /// Gives the mesh one normal for each position: zero where no corner was added. Vertices that are split off are
    /// appended with all their attributes, and `corners` is renumbered to use them.
    void resolve(Mesh& mesh, std::span<uint32_t> corners, Finish finish) &&;

private:
    static constexpr uint32_t NONE = UINT32_MAX;

    /// Corners that share one normal.
    struct VNormal {
        Vector3 sum;
        uint32_t groups;
        uint32_t vertex;
        uint32_t next = NONE;
        uint32_t mergedInto = NONE;
    };

    /// The records of a vertex that can still take a corner.
    struct Chains {
        uint32_t smooth = NONE; ///< Oldest first. Each brings a new group, so there are 32 at most.
        uint32_t flat = NONE;   ///< Newest first.
    };

    uint32_t findSmooth(uint32_t vertex, uint32_t groups);
    uint32_t findFlat(uint32_t vertex, const Vector3& normal);
    void mergeLinkedGroups(uint32_t first);

    std::vector<VNormal> records;
    std::vector<Chains> chains;
    std::vector<uint32_t> recordOfCorner;
};

} // namespace Zorvik

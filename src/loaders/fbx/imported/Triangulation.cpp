#include "loaders/fbx/imported/Triangulation.h"

#include "loaders/fbx/imported/ImportedScene.h"

#include <algorithm>

namespace Zorvik {
namespace {

/// Cuts ears off a polygon, one after the other. One clipper serves many polygons, to reuse its buffers.
class EarClipper {
public:
    /// The polygon's corners are numbered from `firstCorner` in `out`. Returns false if the tests that are left ran
    /// out before the polygon's own share did.
    bool clip(std::span<const Vector3> points, std::span<const uint32_t> indices, uint32_t firstCorner,
              std::vector<uint32_t>& out, uint64_t& testsLeft) {
        project(points, indices);
        // Hostile outlines would take cubic time. Once this is spent, the rest becomes a fan.
        constexpr uint64_t TESTS_PER_CORNER = 2048;
        const uint64_t share = indices.size() * TESTS_PER_CORNER;
        const bool isShareLeft = share <= testsLeft;
        const int64_t allowed = static_cast<int64_t>(std::min(share, testsLeft));
        budget = allowed;

        uint32_t tip = 1;
        for (size_t left = ring.size(); left >= 3; --left) {
            // An outline that crosses itself may have no ear; then any corner has to do.
            for (size_t tried = 0; left > 3 && tried < left && budget > 0 && !isEar(tip); ++tried)
                tip = ring[tip].next;
            const Corner& cut = ring[tip];
            out.insert(out.end(), {firstCorner + cut.previous, firstCorner + tip, firstCorner + cut.next});
            ring[cut.previous].next = cut.next;
            ring[cut.next].previous = cut.previous;
            tip = cut.next;
        }
        // The last test for an ear may have gone a little past the budget.
        testsLeft -= std::min(testsLeft, static_cast<uint64_t>(allowed - budget));
        return isShareLeft || budget > 0;
    }

private:
    struct Corner {
        double x;
        double y;
        uint32_t previous;
        uint32_t next;

        [[nodiscard]] bool isAt(const Corner& other) const { return x == other.x && y == other.y; }
    };

    /// Positive where the way from `a` through `b` to `c` bends left.
    static double bend(const Corner& a, const Corner& b, const Corner& c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    }

    [[nodiscard]] bool isConvex(uint32_t index) const {
        return bend(ring[ring[index].previous], ring[index], ring[ring[index].next]) > 0.0;
    }

    /// Flattens the polygon along the axis nearest its normal, so that it runs counter-clockwise.
    void project(std::span<const Vector3> points, std::span<const uint32_t> indices) {
        const Vector3 normal = polygonNormal(points, indices);
        const Vector3 size = normal.abs();
        const uint32_t axis = size.x == size.max() ? 0 : size.y == size.max() ? 1 : 2;
        const float flip = normal[axis] < 0.0f ? -1.0f : 1.0f;
        const auto count = static_cast<uint32_t>(indices.size());
        ring.clear();
        for (uint32_t i = 0; i < count; ++i) {
            const Vector3& point = points[indices[i]];
            ring.push_back(
                {point[(axis + 1) % 3], flip * point[(axis + 2) % 3], (i + count - 1) % count, (i + 1) % count});
        }
        dents.clear();
        for (uint32_t i = 0; i < count; ++i)
            if (!isConvex(i))
                dents.push_back(i);
    }

    bool isEar(uint32_t tip) {
        --budget;
        if (!isConvex(tip))
            return false;
        const Corner& b = ring[tip];
        const Corner& a = ring[b.previous];
        const Corner& c = ring[b.next];
        for (const uint32_t index : dents) {
            --budget;
            // The bridge to a hole visits its two ends twice, and neither visit is in the other's way.
            const Corner& dent = ring[index];
            if (bend(a, b, dent) >= 0.0 && bend(b, c, dent) >= 0.0 && bend(c, a, dent) >= 0.0 && !dent.isAt(a) &&
                !dent.isAt(b) && !dent.isAt(c))
                return false;
        }
        return true;
    }

    std::vector<Corner> ring;
    std::vector<uint32_t> dents; ///< The corners that aren't convex. An ear that holds any corner holds one of these.
    int64_t budget = 0;
};

} // namespace

Triangulation::Triangulation(const ImportedMesh& mesh, uint64_t& earTestsLeft) {
    corners.reserve(mesh.polygonVertices.size());
    polygons.reserve(mesh.polygonEnds.size());
    EarClipper clipper;
    uint32_t first = 0;
    for (uint32_t polygon = 0; polygon < mesh.polygonEnds.size(); ++polygon) {
        const uint32_t size = mesh.polygonEnds[polygon] - first;
        if (size == 3)
            corners.insert(corners.end(), {first, first + 1, first + 2});
        else if (size > 3 && !clipper.clip(mesh.controlPoints, std::span(mesh.polygonVertices).subspan(first, size),
                                           first, corners, earTestsLeft))
            ranOutOfTests = true;
        polygons.resize(corners.size() / 3, polygon);
        if (ranOutOfTests)
            return;
        hadOnlyTriangles = hadOnlyTriangles && size == 3;
        first += size;
    }
}

Vector3 polygonNormal(std::span<const Vector3> points, std::span<const uint32_t> indices) {
    const Vector3& hub = points[indices[0]];
    Vector3 sum;
    for (size_t i = 2; i < indices.size(); ++i)
        sum += (points[indices[i - 1]] - hub).cross(points[indices[i]] - hub);
    return toDirection({sum.x, sum.y, sum.z});
}

} // namespace Zorvik

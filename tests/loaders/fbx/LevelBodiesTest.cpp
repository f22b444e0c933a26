#include "loaders/fbx/LevelBodies.h"
#include "core/String.h"
#include "support/RandomMath.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace Zorvik::Test {
namespace {

uint64_t overlapsOneByOne(const std::vector<BodyBounds>& bounds) {
    uint64_t pairs = 0;
    for (size_t i = 0; i < bounds.size(); ++i) {
        for (size_t j = i + 1; j < bounds.size(); ++j) {
            bool meet = true;
            for (uint32_t axis = 0; axis < 3; ++axis)
                meet = meet && bounds[i].min[axis] <= bounds[j].max[axis] && bounds[j].min[axis] <= bounds[i].max[axis];
            pairs += meet;
        }
    }
    return pairs;
}

// Boxes of random sizes, in a cube, in a slab spread along y, and in a line along z, so that each axis is swept, with
// boxes that only touch and a few that reach everywhere.
TEST(LevelBodiesTest, CountsThePairsThatOverlap) {
    RandomMath random;
    for (const Vector3 room : {Vector3(50, 50, 50), Vector3(2, 200, 20), Vector3(1, 1, 500)}) {
        std::vector<BodyBounds> bounds;
        for (int i = 0; i < 600; ++i) {
            const Vector3 low = random.vector(0, 1) * room;
            bounds.push_back({low, low + random.vector(0.1f, 4)});
        }
        bounds.push_back({bounds[0].max, bounds[0].max + Vector3::ONE});
        const float everywhere = std::numeric_limits<float>::infinity();
        bounds.push_back({-Vector3::ONE * everywhere, Vector3::ONE * everywhere});
        const uint64_t pairs = overlapsOneByOne(bounds);
        EXPECT_EQ(countOverlaps(bounds, 1'000'000), pairs) << room.toString().c_str();
        EXPECT_EQ(countOverlaps(bounds, pairs - 1), pairs);
        EXPECT_EQ(countOverlaps(bounds, 10), 11u);
    }
}

// Long boxes side by side meet along the axis that is swept, in many pairs that overlap along no other.
TEST(LevelBodiesTest, TheComparisonsAreBoundedToo) {
    std::vector<BodyBounds> bounds;
    for (int i = 0; i < 15'000; ++i)
        bounds.push_back({{10.0f * i, float(i), 0}, {10.0f * i + 1e7f, i + 0.5f, 1}});
    EXPECT_EQ(countOverlaps(std::span(bounds).first(1'000), 1'000'000), 0u);
    EXPECT_EQ(countOverlaps(bounds, 1'000'000), 1'000'001u);
}

} // namespace
} // namespace Zorvik::Test

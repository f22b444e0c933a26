#pragma once

#include "core/math/Vector3.h"

#include <cstdint>
#include <span>

namespace Zorvik {

class LoadBudget;
struct ImportedScene;

/// Where a body may reach, as an axis-aligned box in the world.
struct BodyBounds {
    Vector3 min;
    Vector3 max;
};

/// Charges the load with the pairs of the level's bodies that may meet, before any of them is made, so that a level
/// refused for them leaves nothing in its scene. A body is an object of a mesh node that is read as a shape.
void chargeLevelBodies(const ImportedScene& scene, LoadBudget& budget);

/// The pairs of `bounds` that overlap, faces that touch included, counted as far as one past `most`. The comparisons
/// that it takes are bounded too: past 100 million, the count is one past `most` as well. Reorders `bounds`.
[[nodiscard]] uint64_t countOverlaps(std::span<BodyBounds> bounds, uint64_t most);

} // namespace Zorvik

#include "loaders/fbx/LevelBodies.h"

#include "core/shapes/Shape.h"
#include "loaders/fbx/FBXLocator.h"
#include "loaders/fbx/FBXMesh.h"
#include "loaders/fbx/LoadBudget.h"
#include "loaders/fbx/imported/ImportedScene.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

namespace Zorvik {
namespace {

// More than the margin that the physics library keeps around a shape and the distance at which it starts to look
// for contacts.
constexpr float MARGIN = 0.1f;

constexpr float INFINITE = std::numeric_limits<float>::infinity();

// The sweep compares boxes that meet along one axis; those that meet along it but not along the others cost a
// comparison each and no pair.
constexpr uint64_t COMPARISONS_PER_PAIR = 16;

/// How far the shape that a mesh is read as reaches from the mesh's origin along each axis, at most.
Vector3 reachOf(const ImportedMesh& mesh, ShapeType type) {
    Vector3 low(INFINITE, INFINITE, INFINITE);
    Vector3 high = -low;
    for (const Vector3& point : mesh.controlPoints) {
        low.min(point);
        high.max(point);
    }
    if (type != ShapeType::Sphere) {
        high.max(-low);
        return high.abs();
    }
    const Vector3 centre = (low + high) * 0.5f;
    return centre.abs() + Vector3::ONE * ((high - low).max() * 0.5f);
}

Vector3 atLeastOne(const Vector3& scale) {
    Vector3 factors = scale.abs();
    factors.max(Vector3::ONE);
    return factors;
}

/// The shape takes the scale of the node, as its own for a box or a sphere, and the object may scale it by its scale
/// in the world as well, so the box allows for both, and for neither where they shrink it. A box that isn't finite
/// reaches everywhere.
BodyBounds boundsOf(const ImportedNode& node, Vector3 reach, ShapeType type) {
    const Transform place = node.global.toTransform();
    if (type != ShapeType::Convex)
        reach = reach * atLeastOne((node.local * node.geometric).toTransform().get_scale());
    reach = reach * atLeastOne(place.get_scale());
    const Quaternion& turn = place.get_quaternion();
    const Vector3 extent = turn.rotVector3({reach.x, 0, 0}).abs() + turn.rotVector3({0, reach.y, 0}).abs() +
                           turn.rotVector3({0, 0, reach.z}).abs() + Vector3::ONE * MARGIN;
    BodyBounds bounds{place.get_position() - extent, place.get_position() + extent};
    for (uint32_t axis = 0; axis < 3; ++axis) {
        if (!std::isfinite(bounds.min[axis]) || !std::isfinite(bounds.max[axis]))
            return {-Vector3::ONE * INFINITE, Vector3::ONE * INFINITE};
    }
    return bounds;
}

/// The nodes in the order in which the level reads them; a locator's children are read too.
void gatherBodies(const ImportedNode& node, std::unordered_map<const ImportedMesh*, Vector3>& reaches,
                  std::vector<BodyBounds>& bodies) {
    const std::optional<ShapeType> type = FBXMesh::shapeTypeOf(node.name);
    if (type && node.kind == NodeKind::Mesh && node.mesh && !node.mesh->controlPoints.empty() &&
        !FBXLocator::isLocator(node)) {
        // Many nodes may show one mesh.
        auto [place, isNew] = reaches.try_emplace(node.mesh);
        if (isNew)
            place->second = reachOf(*node.mesh, *type);
        bodies.push_back(boundsOf(node, place->second, *type));
    }
    for (const ImportedNode* child : node.children)
        gatherBodies(*child, reaches, bodies);
}

/// The axis along which the boxes' centres spread the most, so that the fewest meet along it.
uint32_t widestAxis(std::span<const BodyBounds> bounds) {
    Vector3 low(INFINITE, INFINITE, INFINITE);
    Vector3 high = -low;
    for (const BodyBounds& box : bounds) {
        const Vector3 centre = (box.min + box.max) * 0.5f;
        for (uint32_t axis = 0; axis < 3; ++axis) {
            if (std::isfinite(centre[axis])) {
                low[axis] = std::min(low[axis], centre[axis]);
                high[axis] = std::max(high[axis], centre[axis]);
            }
        }
    }
    const Vector3 spread = high - low;
    return spread.x >= spread.y && spread.x >= spread.z ? 0 : spread.y >= spread.z ? 1 : 2;
}

} // namespace

uint64_t countOverlaps(std::span<BodyBounds> bounds, uint64_t most) {
    const uint32_t axis = widestAxis(bounds);
    std::ranges::sort(bounds, {}, [axis](const BodyBounds& box) { return box.min[axis]; });
    const uint64_t mostComparisons = COMPARISONS_PER_PAIR * std::max<uint64_t>(most, 1);
    uint64_t pairs = 0;
    uint64_t comparisons = 0;
    for (size_t i = 0; i < bounds.size(); ++i) {
        const BodyBounds& a = bounds[i];
        for (size_t j = i + 1; j < bounds.size() && bounds[j].min[axis] <= a.max[axis]; ++j) {
            const BodyBounds& b = bounds[j];
            pairs += a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
                     a.min.z <= b.max.z && b.min.z <= a.max.z;
            if (pairs > most || ++comparisons > mostComparisons)
                return most + 1;
        }
    }
    return pairs;
}

void chargeLevelBodies(const ImportedScene& scene, LoadBudget& budget) {
    std::unordered_map<const ImportedMesh*, Vector3> reaches;
    std::vector<BodyBounds> bodies;
    gatherBodies(scene.root, reaches, bodies);
    budget.takeBodyPairs(countOverlaps(bodies, budget.bodyPairs()));
}

} // namespace Zorvik

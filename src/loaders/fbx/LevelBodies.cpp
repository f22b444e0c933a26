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

// The sweep compares boxes that meet along one axis, and those that meet along it but not along the others cost a
// comparison each and no pair: a tenth of a second of them, which 14,000 boxes that all meet along the axis take.
constexpr uint64_t MOST_COMPARISONS = 100'000'000;

/// The box about the mesh's origin that holds the shape that the mesh is read as.
BodyBounds localBoundsOf(const ImportedMesh& mesh, ShapeType type) {
    BodyBounds bounds{Vector3(INFINITE, INFINITE, INFINITE), -Vector3(INFINITE, INFINITE, INFINITE)};
    for (const Vector3& point : mesh.controlPoints) {
        bounds.min.min(point);
        bounds.max.max(point);
    }
    if (type == ShapeType::Sphere) {
        const Vector3 centre = (bounds.min + bounds.max) * 0.5f;
        const Vector3 radius = Vector3::ONE * ((bounds.max - bounds.min).max() * 0.5f);
        bounds = {centre - radius, centre + radius};
    }
    return bounds;
}

/// A box or a sphere takes the node's own scale, and the object may scale the shape by the node's scale in the world
/// as well, so the box holds the shape scaled either way. A box that isn't finite reaches everywhere.
BodyBounds boundsOf(const ImportedNode& node, const BodyBounds& local, ShapeType type) {
    const Transform place = node.global.toTransform();
    const Vector3 own =
        type == ShapeType::Convex ? Vector3::ONE : (node.local * node.geometric).toTransform().get_scale();
    BodyBounds bounds{Vector3(INFINITE, INFINITE, INFINITE), -Vector3(INFINITE, INFINITE, INFINITE)};
    for (const Vector3& scale : {own, own * place.get_scale()}) {
        for (uint32_t corner = 0; corner < 8; ++corner) {
            const Vector3 point(corner & 1 ? local.max.x : local.min.x, corner & 2 ? local.max.y : local.min.y,
                                corner & 4 ? local.max.z : local.min.z);
            const Vector3 placed = place.get_position() + place.get_quaternion().rotVector3(point * scale);
            bounds.min.min(placed);
            bounds.max.max(placed);
        }
    }
    bounds.min = bounds.min - Vector3::ONE * MARGIN;
    bounds.max = bounds.max + Vector3::ONE * MARGIN;
    for (uint32_t axis = 0; axis < 3; ++axis) {
        if (!std::isfinite(bounds.min[axis]) || !std::isfinite(bounds.max[axis]))
            return {-Vector3::ONE * INFINITE, Vector3::ONE * INFINITE};
    }
    return bounds;
}

/// The nodes in the order in which the level reads them; a locator's children are read too.
void gatherBodies(const ImportedNode& node, std::unordered_map<const ImportedMesh*, BodyBounds>& meshBounds,
                  std::vector<BodyBounds>& bodies) {
    const std::optional<ShapeType> type = FBXMesh::shapeTypeOf(node.name);
    if (type && node.kind == NodeKind::Mesh && node.mesh && !node.mesh->controlPoints.empty() &&
        !FBXLocator::isLocator(node)) {
        // Many nodes may show one mesh.
        auto [known, isNew] = meshBounds.try_emplace(node.mesh);
        if (isNew)
            known->second = localBoundsOf(*node.mesh, *type);
        bodies.push_back(boundsOf(node, known->second, *type));
    }
    for (const ImportedNode* child : node.children)
        gatherBodies(*child, meshBounds, bodies);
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
    uint64_t pairs = 0;
    uint64_t comparisons = 0;
    for (size_t i = 0; i < bounds.size(); ++i) {
        const BodyBounds& a = bounds[i];
        for (size_t j = i + 1; j < bounds.size() && bounds[j].min[axis] <= a.max[axis]; ++j) {
            const BodyBounds& b = bounds[j];
            pairs += a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
                     a.min.z <= b.max.z && b.min.z <= a.max.z;
            if (pairs > most || ++comparisons > MOST_COMPARISONS)
                return most + 1;
        }
    }
    return pairs;
}

void chargeLevelBodies(const ImportedScene& scene, LoadBudget& budget) {
    std::unordered_map<const ImportedMesh*, BodyBounds> meshBounds;
    std::vector<BodyBounds> bodies;
    gatherBodies(scene.root, meshBounds, bodies);
    const uint64_t mostPairs = budget.bodyPairsFor(bodies.size());
    budget.takeBodyPairs(countOverlaps(bodies, mostPairs), bodies.size());
}

} // namespace Zorvik

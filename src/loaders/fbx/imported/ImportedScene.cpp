/*
 * Checks how much work the imported nodes will cause and works out where they stand. `finish`
 * bounds every node's depth and adds up the cost first, and only then recurses from the root to
 * set the transforms at rest. `globalAtStart` follows the first stack instead; without stacks it
 * returns those resting transforms, so `finish` has to come before it.
 */
#include "loaders/fbx/imported/ImportedScene.h"

namespace Zorvik {
namespace {

/// Finding a cluster's bone and pose takes about as long as copying this many points.
constexpr uint64_t POINTS_PER_CLUSTER = 64;

/// Null has none.
uint64_t countAncestors(const ImportedNode* node) {
    uint64_t count = 0;
    // Without the limit a cycle would never end. Exactly `MAX_DEPTH` ancestors still pass.
    for (; node && node->parent; node = node->parent)
        if (++count > ImportedScene::MAX_DEPTH)
            throw ImportError("The nodes form a cycle or are nested too deeply");
    return count;
}

// `finish` adds this for each node, so a mesh that three nodes show is charged three times. A
// cluster with 100 weights adds 164.
uint64_t countPoints(const ImportedMesh& mesh) {
    uint64_t count = mesh.controlPoints.size() + mesh.polygonVertices.size();
    if (mesh.skin)
        for (const SkinCluster& cluster : *mesh.skin)
            count += POINTS_PER_CLUSTER + cluster.weights.size();
    return count;
}

void placeChildren(const ImportedNode& parent) {
    const Placement placement = {parent.global, parent.rig.rest[NP_SCALING]};
    for (ImportedNode* child : parent.children) {
        if (child->rig.inheritance == Inheritance::RSrs) {
            child->global = parent.global * child->local;
        } else {
            // The rig gives the global transform directly, so `local` is derived backwards to keep
            // `parent.global * local` equal to `global` for these children too.
            child->global = child->rig.placeUnder(placement, child->rig.rest);
            child->local = parent.global.inverse() * child->global;
        }
        placeChildren(*child);
    }
}

} // namespace

ImportedScene::ImportedScene(uint64_t fileSize) : fileSize(fileSize) {
    root.name = "RootNode";
}

void ImportedScene::finish(const Affine& conversion) {
    const uint64_t layerCount = stacks.empty() ? 0 : stacks.front().layers.size();
    uint64_t allLayerCount = 0;
    for (const AnimationStack& stack : stacks)
        allLayerCount += stack.layers.size();
    uint64_t cost = 0;
    for (const ImportedNode& node : nodes) {
        const uint64_t depth = countAncestors(&node);
        if (node.mesh)
            cost += countPoints(*node.mesh);
        // A camera is placed with `globalAtStart`, which asks every layer about every ancestor.
        if (node.camera)
            cost += layerCount * (depth + countAncestors(node.lookAtTarget) + countAncestors(node.upTarget));
        // So is a bone of another inheritance than `RSrs`, in every stack, when it is baked.
        if (node.kind == NodeKind::Skeleton && node.rig.inheritance != Inheritance::RSrs)
            cost += allLayerCount * depth;
        if (cost > fileSize * MAX_POINTS_PER_FILE_BYTE)
            throw ImportError("The nodes take more work than a file of this size can account for");
    }

    // Has to precede `placeChildren`. `RSrs` children take the conversion from `local`; for the
    // others `local` is overwritten, so the rig carries it.
    for (ImportedNode* child : root.children) {
        child->local = conversion * child->local;
        child->rig.frame = conversion;
    }
    placeChildren(root);
}

Affine ImportedScene::globalAtStart(const ImportedNode& node) const {
    if (stacks.empty())
        return node.global;
    std::vector<const ImportedNode*> lineage;
    for (const ImportedNode* step = &node; step->parent; step = step->parent)
        lineage.push_back(step);
    Placement placement;
    // Topmost ancestor first, as each placement builds on its parent's.
    for (auto step = lineage.rbegin(); step != lineage.rend(); ++step)
        placement = NodeMotion(stacks.front(), **step).placeAt(0, placement);
    return placement.global;
}

} // namespace Zorvik

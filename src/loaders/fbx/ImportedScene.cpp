/*
 * Checks an imported scene's nodes and works out their global transforms from the root down. The
 * ancestry check comes before the recursive placement, which would not end on a cycle.
 */
#include "loaders/fbx/ImportedScene.h"

namespace Zorvik {
namespace {

void checkAncestry(const ImportedNode& node) {
    uint32_t depth = 0;
    // Exactly MAX_DEPTH ancestors pass; the limit also ends the walk on a cycle.
    for (const ImportedNode* ancestor = node.parent; ancestor; ancestor = ancestor->parent)
        if (++depth > ImportedScene::MAX_DEPTH)
            throw ImportError("The nodes form a cycle or are nested too deeply");
}

void placeChildren(const ImportedNode& parent) {
    for (ImportedNode* child : parent.children) {
        child->global = parent.global * child->local;
        placeChildren(*child);
    }
}

} // namespace

ImportedScene::ImportedScene(uint64_t fileSize) : fileSize(fileSize) {
    root.name = "RootNode";
}

void ImportedScene::finish(const Affine& conversion) {
    uint64_t pointCount = 0;
    for (const ImportedNode& node : nodes) {
        checkAncestry(node);
        // A shared mesh counts once per node: two nodes showing 100 points and 300 polygon
        // vertices add 800.
        if (node.mesh)
            pointCount += node.mesh->controlPoints.size() + node.mesh->polygonVertices.size();
    }
    if (pointCount > fileSize * MAX_POINTS_PER_FILE_BYTE)
        throw ImportError("The nodes show more geometry than a file of this size can account for");

    for (ImportedNode* child : root.children) {
        // Only the top nodes are converted, as the others inherit it through their parents.
        child->local = conversion * child->local;
        child->rig.frame = conversion;
    }
    placeChildren(root);
}

Affine ImportedScene::globalAtStart(const ImportedNode& node) const {
    if (stacks.empty())
        return node.global;
    Affine global;
    // Each ancestor is multiplied on the left, giving root * parent * node.
    for (const ImportedNode* step = &node; step; step = step->parent)
        global = NodeMotion(stacks.front(), *step).localAt(0) * global;
    return global;
}

} // namespace Zorvik

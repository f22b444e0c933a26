/*
 * Numbers the skeleton nodes depth first and finds a bind pose for each. The walk adds to the node
 * list and the poses in step, so one index serves both, and it gathers the skinned meshes. Skin
 * clusters then set the poses they name, and the remaining ones are derived from their parents,
 * which is why that step runs last.
 */
#include "loaders/fbx/FBXSkeleton.h"

#include "loaders/fbx/imported/ImportedScene.h"

namespace Zorvik {

std::optional<uint32_t> FBXBones::find(const ImportedNode* node) const {
    if (!node)
        return std::nullopt;
    uint32_t index = boneNodes.findIf([node](const ImportedNode* bone) { return bone == node; });
    // A search without a match gives the count, so names are compared only when the node itself is
    // no bone.
    if (index == boneNodes.count())
        index = boneNodes.findIf([node](const ImportedNode* bone) { return bone->name == node->name; });
    return index < boneNodes.count() ? std::optional(index) : std::nullopt;
}

bool FBXSkeleton::read(const ImportedNode& root, const SharedPtr<Model>& target) {
    model = target;
    collectChildren(root, zBindPose::NO_PARENT);
    if (poses.count() > MAX_BONES)
        return fail(concat("Unable to read bind pose, maximum supported bone count: ", MAX_BONES,
                           " current bone count: ", poses.count()));

    for (const ImportedMesh* mesh : skinnedMeshes)
        readSkinPoses(*mesh);
    deriveMissingPoses();
    model->bindPoses = std::move(poses);
    return true;
}

void FBXSkeleton::collectChildren(const ImportedNode& node, uint32_t parentBone) {
    for (const ImportedNode* child : node.children) {
        // A node without an attribute hides the bones below it. The bone numbers of models depend on that.
        if (child->kind == NodeKind::None)
            continue;
        // A mesh passes its parent's number on: a bone below a mesh below bone 0 has parent 0.
        uint32_t bone = parentBone;
        if (child->kind == NodeKind::Skeleton) {
            bone = bones.boneNodes.add(child);
            poses.add({child->name, Transform(), parentBone});
        } else if (child->kind == NodeKind::Mesh && child->mesh->skin) {
            skinnedMeshes.add(child->mesh);
        }
        collectChildren(*child, bone);
    }
}

void FBXSkeleton::readSkinPoses(const ImportedMesh& mesh) {
    for (const SkinCluster& cluster : *mesh.skin) {
        const std::optional<uint32_t> bone = bones.find(cluster.link);
        if (!bone)
            continue;
        // The inverse leads from the bone's space to the mesh's, and the node's global transform
        // from there to the scene's. If several clusters name one bone, the last read wins.
        const Affine pose =
            cluster.meshToLink ? mesh.firstNode->global * cluster.meshToLink->inverse() : cluster.link->global;
        poses[*bone].transform = pose.toTransform();
    }
}

/// A root bone that no skin names stays at the origin.
void FBXSkeleton::deriveMissingPoses() {
    // A parent has a lower index than its children, so its pose is final here.
    for (uint32_t bone = 0; bone < poses.count(); ++bone) {
        zBindPose& pose = poses[bone];
        if (pose.parent != zBindPose::NO_PARENT && pose.transform.isIdentity())
            pose.transform = poses[pose.parent].transform * bones.boneNodes[bone]->local.toTransform();
    }
}

} // namespace Zorvik

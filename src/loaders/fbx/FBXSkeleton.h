#pragma once

#include "loaders/fbx/FBXReader.h"

#include <optional>

namespace Zorvik {

struct ImportedMesh;
struct ImportedNode;

/// The nodes of a model's bones, each at the index of its bind pose.
struct FBXBones {
    /// The bone that the node is, or else the first of its name.
    [[nodiscard]] std::optional<uint32_t> find(const ImportedNode* node) const;

    Array<const ImportedNode*> boneNodes;
};

/// Finds and numbers the bones, parents first, and gives the model their bind poses.
class FBXSkeleton : public FBXReader {
public:
    static constexpr uint32_t MAX_BONES = 256;

    using FBXReader::FBXReader;

    bool read(const ImportedNode& root, const SharedPtr<Model>& target);

    [[nodiscard]] const FBXBones& getBones() const { return bones; }

private:
    void collectChildren(const ImportedNode& node, uint32_t parentBone);
    void readSkinPoses(const ImportedMesh& mesh);
    void deriveMissingPoses();

    FBXBones bones;
    Array<zBindPose> poses;
    Array<const ImportedMesh*> skinnedMeshes;
};

} // namespace Zorvik

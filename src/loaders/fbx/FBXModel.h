#pragma once

#include "loaders/fbx/FBXReader.h"

namespace Zorvik {

class LoadBudget;
struct FBXBones;
struct ImportedNode;
struct ImportedScene;

/// Reads a whole scene into one model: its skeleton, locators, meshes and animations.
class FBXModel : public FBXReader {
public:
    using FBXReader::FBXReader;

    /// Throws a `LoadRefused` when the budget runs out.
    bool read(const ImportedScene& scene, const SharedPtr<Model>& target, LoadBudget& budget);

private:
    void collect(const ImportedNode& node, const FBXBones& bones);

    Array<const ImportedNode*> meshNodes;
};

} // namespace Zorvik

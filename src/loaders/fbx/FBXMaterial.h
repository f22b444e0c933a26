#pragma once

#include "loaders/fbx/FBXReader.h"

namespace Zorvik {

struct ImportedMaterial;

/// Makes the materials of one mesh node. In a model with bind poses they are of the skinned kinds.
class FBXMaterial : public FBXReader {
public:
    using FBXReader::FBXReader;

    SharedPtr<Material> read(const ImportedMaterial& source, const SharedPtr<Model>& target);

private:
    void readDiffuseTexture(const ImportedMaterial& source, Material& material) const;
};

} // namespace Zorvik

#pragma once

#include "core/Map.h"
#include "loaders/fbx/FBXReader.h"

namespace Zorvik {

struct ImportedMaterial;

/// Makes the materials of one mesh node. In a model with bind poses they are of the skinned kinds.
class FBXMaterial : public FBXReader {
public:
    using FBXReader::FBXReader;

    void read(const ImportedMaterial& source, const SharedPtr<Model>& target);

    /// All that were read, by resource name.
    [[nodiscard]] const Map<String, SharedPtr<Material>>& getMaterials() const { return materials; }

private:
    void readDiffuseTexture(const ImportedMaterial& source, Material& material) const;

    Map<String, SharedPtr<Material>> materials;
};

} // namespace Zorvik

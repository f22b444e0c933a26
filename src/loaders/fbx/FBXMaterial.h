#pragma once

#include "loaders/fbx/FBXReader.h"

#include <span>
#include <vector>

namespace Zorvik {

struct ImportedMaterial;
struct ImportedNode;

/// Makes the materials of one mesh node. In a model with bind poses they are of the skinned kinds.
class FBXMaterial : public FBXReader {
public:
    using FBXReader::FBXReader;

    SharedPtr<Material> read(const ImportedMaterial& source, const SharedPtr<Model>& target);

    /// The textures that the materials of these nodes name, decided as one set (see `ResourcePool::getTextures`). The
    /// materials find them by name while they are held.
    [[nodiscard]] static std::vector<SharedPtr<Texture>> readTextures(ResourcePool* pool,
                                                                      std::span<const ImportedNode* const> nodes);

private:
    void readDiffuseTexture(const ImportedMaterial& source, Material& material) const;
};

} // namespace Zorvik

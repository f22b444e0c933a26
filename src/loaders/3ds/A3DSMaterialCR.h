#pragma once

#include "loaders/3ds/A3DSChunkReader.h"

#include <vector>

namespace Zorvik {

struct Color;

/// Reads material chunks: the name, the diffuse colour and the texture map. One reader collects all of a file's.
class A3DSMaterialCR : public A3DSChunkReader {
public:
    using A3DSChunkReader::A3DSChunkReader;

    bool read(uint32_t length);

    /// From now on only gathers the names of the texture maps, as they would be asked of the pool, reading nothing into
    /// the model or the pool.
    void gatherTextureNames(std::vector<String>& names) { textureNames = &names; }

    [[nodiscard]] const A3DSMaterials& getMaterials() const { return materials; }

private:
    bool readMaterialName(Material& material);
    bool readDiffuseColor(Color& color);
    bool readTextureMap(Material& material);
    bool readTexture(Material& material);
    bool readString(String& text);
    bool checkNoShortString(uint16_t stringId);

    A3DSMaterials materials;
    std::vector<String>* textureNames = nullptr;
};

} // namespace Zorvik

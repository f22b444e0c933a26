#pragma once

#include "core/Map.h"
#include "core/SharedPtr.h"
#include "loaders/md5/MD5StreamReader.h"

namespace Zorvik {

class Material;

/// From a shader's name in a mesh file to its material.
using MD5Materials = Map<String, SharedPtr<Material>>;

/// Reads a material library: pairs of lines `mtl <shader name>` and `zmat <file beside the model>`.
class MD5MaterialCR : public MD5StreamReader {
public:
    using MD5StreamReader::MD5StreamReader;

    bool read() { return parse("No MD5 material data specified"); }

    [[nodiscard]] const MD5Materials& getMaterials() const { return materials; }

private:
    Step processToken(std::string_view token) override;
    bool addMaterial(std::string_view fileName);

    MD5Materials materials;
    String currentName;
};

} // namespace Zorvik

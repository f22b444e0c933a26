#pragma once

#include "scene/resources/ResourceLoader.h"

namespace Zorvik {

/// Reads material files: "ZMA", then lines of the form `key=value`, of which only the key's first letter counts.
///
///     V, G, F  a vertex, geometry or fragment shader file
///     D        a texture file
///     M        the draw mode: normal, additive or emissive
///     T        the type: opaque, transparent, translucent, skin, skinTransparent or skinTranslucent
///
/// Files are named relative to the material file. Blanks are dropped everywhere, even between quotes.
class ZMATLoader final : public ResourceLoader {
public:
    using ResourceLoader::ResourceLoader;

    [[nodiscard]] SharedPtr<Resource> load(std::istream& stream, const String& name) override;
};

} // namespace Zorvik

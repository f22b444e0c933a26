#pragma once

#include "scene/resources/ResourceLoader.h"

namespace Zorvik {

/// Decodes a whole Ogg Vorbis file into 16-bit samples. All logical streams of a file share one decoder.
class OGGLoader final : public ResourceLoader {
public:
    using ResourceLoader::ResourceLoader;

    [[nodiscard]] SharedPtr<Resource> load(std::istream& stream, const String& name) override;
};

} // namespace Zorvik

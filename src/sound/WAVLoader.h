#pragma once

#include "scene/resources/ResourceLoader.h"

namespace Zorvik {

/// Reads PCM wave files with the plain 44-byte header. A file with any further chunk before the samples is refused.
class WAVLoader final : public ResourceLoader {
public:
    using ResourceLoader::ResourceLoader;

    [[nodiscard]] SharedPtr<Resource> load(std::istream& stream, const String& name) override;
};

} // namespace Zorvik

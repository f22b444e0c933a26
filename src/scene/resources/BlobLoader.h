#pragma once

#include "scene/resources/ResourceLoader.h"

namespace Zorvik {

/// Reads any stream whole into a `Blob`. No pool uses it: whoever needs raw bytes makes one.
class BlobLoader final : public ResourceLoader {
public:
    using ResourceLoader::ResourceLoader;

    [[nodiscard]] SharedPtr<Resource> load(std::istream& stream, const String& name) override;
};

} // namespace Zorvik

#pragma once

#include "scene/resources/ResourceLoader.h"

namespace Zorvik {

/// Reads binary BMFont files of version 3. Why a damaged one failed is not logged but left in the error text.
class FNTLoader final : public ResourceLoader {
public:
    using ResourceLoader::ResourceLoader;

    [[nodiscard]] SharedPtr<Resource> load(std::istream& stream, const String& name) override;
};

} // namespace Zorvik

#pragma once

#include "scene/ObjectFactory.h"

namespace Zorvik {

/// Checks the chunks of a zObj file and logs what is wrong with them. The format defines no contents for its model
/// chunks, so even a sound file gives no object.
class zObjLoader : public ObjectLoader {
public:
    using ObjectLoader::ObjectLoader;

    [[nodiscard]] SharedPtr<Object> load(const String& fileName) override;
};

} // namespace Zorvik

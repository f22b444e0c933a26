#pragma once

#include "scene/Level.h"

namespace Zorvik {

/// Gives a level an object for each mesh of an FBX file, and its cameras, lights and locators, under their nodes'
/// names. A locator's key keeps the "ZLOC_".
class FBXLevelLoader : public LevelLoader {
public:
    using LevelLoader::LevelLoader;

    bool load(const String& fileName) override;
};

} // namespace Zorvik

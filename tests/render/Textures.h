#pragma once

#include "render/Texture.h"
#include "scene/resources/FreeImageBitmap.h"

namespace Zorvik::Test {

inline SharedPtr<Texture> blackTexture(uint32_t width, uint32_t height, const String& name = "black.png") {
    return makeShared<Texture>(name, makeShared<FreeImageBitmap>(width, height, 24u));
}

} // namespace Zorvik::Test

#pragma once

#include "core/Map.h"
#include "core/Resource.h"
#include "core/SharedPtr.h"

#include <cstdint>

namespace Zorvik {

class Texture;

/// One glyph. All measures are in pixels, and y runs downward.
struct BMFChar {
    uint32_t id = 0;
    uint16_t x = 0; ///< The rectangle on the page, from its top left corner.
    uint16_t y = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    int16_t xoffset = 0; ///< From the pen, which runs along the top of the line, to the rectangle's corner.
    int16_t yoffset = 0;
    int16_t xadvance = 0;
    uint8_t page = 0; ///< As the file gives it: the font may have no such page.
    uint8_t channel = 0;
};

/// What all glyphs of a font have in common, in pixels.
struct BMFCommon {
    uint16_t lineHeight = 0;
    uint16_t base = 0;   ///< From the top of the line to the baseline.
    uint16_t scaleW = 0; ///< The size of a page.
    uint16_t scaleH = 0;
    uint16_t pageCount = 0;
    uint8_t bitField = 0;
    uint8_t alphaChannel = 0;
    uint8_t redChannel = 0;
    uint8_t greenChannel = 0;
    uint8_t blueChannel = 0;
};

/// The glyphs that labels draw text with.
class BitmapFont : public Resource {
public:
    explicit BitmapFont(const String& name) : Resource(name, ResourceType::BitmapFont) {}

    uint32_t averageWidth = 0; ///< The advance for a character that the font lacks.
    uint32_t tabWidth = 0;
    BMFCommon common;
    Array<SharedPtr<Texture>> pages; ///< A page that couldn't be loaded is empty.
    Map<uint32_t, BMFChar> chars;
    Map<uint32_t, Map<uint32_t, int32_t>> kerning; ///< By the second character of a pair, then by the first.
};

} // namespace Zorvik

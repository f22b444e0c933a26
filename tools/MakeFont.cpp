// Renders the Latin-1 characters of a typeface into a binary BMFont file and its page image.
//
//     MakeFont FACE.ttf PIXEL_SIZE NAME      writes NAME.fnt and NAME.png into the working directory
//
// Labels cut their glyphs out and don't blend them, so the glyphs are hinted to whole pixels and not anti-aliased.

#include <FreeImage.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int PAGE_SIZE = 256;
constexpr int SPACING = 2; ///< Keeps filtering from reaching a neighbouring glyph.
// FreeType gives sizes in 64ths of a pixel, so 640 units are 10 pixels.
constexpr int UNITS_PER_PIXEL = 64;

enum Block : uint8_t { INFO = 1, COMMON = 2, PAGES = 3, CHARS = 4, KERNING = 5 };

void require(bool condition, const char* complaint) {
    if (condition)
        return;
    std::fprintf(stderr, "%s\n", complaint);
    std::exit(EXIT_FAILURE);
}

/// The values as little-endian fields of one width.
template <class Field>
std::string fields(std::initializer_list<long> values) {
    std::string bytes;
    // Keeps the low bytes and drops the rest: as uint16_t, 300 becomes 0x2C 0x01. A negative value
    // keeps its two's complement form, so -1 as int16_t becomes 0xFF 0xFF.
    for (const long value : values)
        for (size_t i = 0; i < sizeof(Field); ++i)
            bytes += static_cast<char>(value >> 8 * i);
    return bytes;
}

// The size counts the content alone, without the five bytes of type and size before it.
std::string block(Block type, const std::string& content) {
    return fields<uint8_t>({type}) + fields<uint32_t>({static_cast<long>(content.size())}) + content;
}

/// White all over, with the glyphs in the alpha channel, in rows from the top left.
class Page {
public:
    struct Place {
        int x = SPACING;
        int y = SPACING;
    };

    Page() {
        // The color is white even where alpha is 0, so filtering at a glyph's edge changes the
        // alpha and doesn't darken the color.
        RGBQUAD clear{255, 255, 255, 0};
        for (int y = 0; y < PAGE_SIZE; ++y)
            for (int x = 0; x < PAGE_SIZE; ++x)
                FreeImage_SetPixelColor(image, x, y, &clear);
    }
    // The page owns its image, and a copy would unload it a second time.
    Page(const Page&) = delete;
    ~Page() { FreeImage_Unload(image); }

    Place add(const FT_Bitmap& glyph) {
        const auto width = static_cast<int>(glyph.width);
        const auto height = static_cast<int>(glyph.rows);
        const Place place = reserve(width, height);
        RGBQUAD ink{255, 255, 255, 255};
        // The bitmap has one bit for each pixel, the leftmost in the highest bit: x = 10 is in
        // byte 1 under the mask 0x20. FreeImage counts rows from the bottom, so row 2 of the page
        // is its row 253.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (glyph.buffer[y * glyph.pitch + x / 8] & (0x80 >> x % 8))
                    FreeImage_SetPixelColor(image, place.x + x, PAGE_SIZE - 1 - place.y - y, &ink);
        return place;
    }

    void save(const std::string& file) const {
        require(FreeImage_Save(FIF_PNG, image, file.c_str()), "Can't write the page");
    }

private:
    // Fills a row from left to right and starts the next below the tallest glyph so far. At x =
    // 245 a glyph 10 wide would need 257 pixels with its spacing, so it moves to a new row. The
    // check at the end catches a glyph too wide for an empty row as well as a full page.
    Place reserve(int width, int height) {
        if (next.x + width + SPACING > PAGE_SIZE)
            next = {SPACING, nextRow};
        const Place place = next;
        next.x += width + SPACING;
        nextRow = std::max(nextRow, place.y + height + SPACING);
        require(next.x <= PAGE_SIZE && nextRow <= PAGE_SIZE, "The glyphs don't fit on one page");
        return place;
    }

    FIBITMAP* image = FreeImage_Allocate(PAGE_SIZE, PAGE_SIZE, 32);
    Place next;
    int nextRow = SPACING;
};

// Leaves out the control codes 0x7F to 0x9F and what the typeface has no glyph for, so at most 191
// codes remain.
std::vector<long> printableCodes(FT_Face face) {
    std::vector<long> codes;
    for (long code = ' '; code <= 0xFF; ++code)
        if ((code < 0x7F || code >= 0xA0) && FT_Get_Char_Index(face, code))
            codes.push_back(code);
    return codes;
}

long baseOf(FT_Face face) {
    return face->size->metrics.ascender / UNITS_PER_PIXEL;
}

std::string infoOf(FT_Face face) {
    constexpr long IS_UNICODE = 0x40;
    constexpr long UNSTRETCHED = 100;
    // Size, flags, character set, stretch; supersampling, four paddings, two spacings, outline; name.
    return fields<int16_t>({face->size->metrics.y_ppem}) + fields<uint8_t>({IS_UNICODE, 0}) +
           fields<uint16_t>({UNSTRETCHED}) + fields<uint8_t>({1, 0, 0, 0, 0, SPACING, SPACING, 0}) + face->family_name +
           '\0';
}

std::string commonOf(FT_Face face) {
    constexpr long HOLDS_GLYPH = 0;
    constexpr long HOLDS_ONE = 4;
    const long lineHeight = face->size->metrics.height / UNITS_PER_PIXEL;
    // Line height, base, page width, page height and number of pages; then a flag for packed
    // characters and what alpha, red, green and blue hold, which must agree with how Page fills
    // its image.
    return fields<uint16_t>({lineHeight, baseOf(face), PAGE_SIZE, PAGE_SIZE, 1}) +
           fields<uint8_t>({0, HOLDS_GLYPH, HOLDS_ONE, HOLDS_ONE, HOLDS_ONE});
}

// Makes the records and draws the page in one pass, so the page is complete only after this
// returns.
std::string renderChars(FT_Face face, Page& page) {
    constexpr long ALL_CHANNELS = 15;
    std::string records;
    for (const long code : printableCodes(face)) {
        // The mono target yields the one-bit bitmap that Page::add reads; the normal one has a
        // byte for each pixel. A space has an empty bitmap but still gets a record, for its
        // advance.
        require(!FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO), "Can't render a glyph");
        const FT_GlyphSlotRec& glyph = *face->glyph;
        const auto [x, y] = page.add(glyph.bitmap);
        // The vertical offset runs from the top of the line down to the glyph: with a base of 12
        // and a glyph that rises 9 above the baseline, it is 3.
        records += fields<uint32_t>({code}) +
                   fields<int16_t>({x, y, glyph.bitmap.width, glyph.bitmap.rows, glyph.bitmap_left,
                                    baseOf(face) - glyph.bitmap_top, glyph.advance.x / UNITS_PER_PIXEL}) +
                   fields<uint8_t>({0, ALL_CHANNELS});
    }
    return records;
}

std::string kerningOf(FT_Face face) {
    const std::vector<long> codes = printableCodes(face);
    std::string records;
    for (const long first : codes) {
        for (const long second : codes) {
            FT_Vector amount{};
            // The default mode rounds to whole pixels, so the division below loses nothing: -64
            // becomes -1. The order of a pair matters, so both orders are asked for.
            FT_Get_Kerning(face, FT_Get_Char_Index(face, first), FT_Get_Char_Index(face, second), FT_KERNING_DEFAULT,
                           &amount);
            if (amount.x != 0)
                records += fields<uint32_t>({first, second}) + fields<int16_t>({amount.x / UNITS_PER_PIXEL});
        }
    }
    return records;
}

} // namespace

int main(int argc, char** argv) {
    require(argc == 4, "Usage: MakeFont FACE.ttf PIXEL_SIZE NAME");
    const std::string name = argv[3];

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    require(!FT_Init_FreeType(&library) && !FT_New_Face(library, argv[1], 0, &face), "Can't read the typeface");
    // A width of 0 means the same as the height. This must come before the blocks are made, as
    // they read the metrics of the chosen size.
    require(!FT_Set_Pixel_Sizes(face, 0, std::atoi(argv[2])), "The typeface doesn't come in that size");

    Page page;
    std::ofstream file(name + ".fnt", std::ios::binary);
    file << "BMF\3" << block(INFO, infoOf(face)) << block(COMMON, commonOf(face)) << block(PAGES, name + ".png" + '\0')
         << block(CHARS, renderChars(face, page)) << block(KERNING, kerningOf(face));
    require(file.flush().good(), "Can't write the font");
    // Saved only now, because writing the CHARS block is what draws the glyphs.
    page.save(name + ".png");
    // This frees the face along with the library.
    FT_Done_FreeType(library);
}

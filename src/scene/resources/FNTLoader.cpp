/*
 * Parses a binary font file into a `BitmapFont`. `load` reads the whole stream, checks the magic
 * and passes the rest to a `FontParser`, which walks the blocks: a type byte, a four-byte size and
 * then that many bytes of content. Pages are fetched through the pool as their block is read,
 * while glyphs and kerning pairs gather in ordered maps and reach the font after the last block.
 * When parsing fails, the font is dropped and the result's code goes into the error text.
 */
#include "scene/resources/FNTLoader.h"

#include "core/Log.h"
#include "core/Path.h"
#include "scene/resources/BitmapFont.h"
#include "scene/resources/ImageBudget.h"
#include "scene/resources/LoadCharge.h"
#include "scene/resources/ResourcePool.h"

#include <istream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>

namespace Zorvik {
namespace {

// The numbers show up in the error text that `load` leaves, so renumbering them changes what is
// reported.
enum class Result { Loaded = 0, UnknownBlock = -2, WrongVersion = -3, Incomplete = -4, TooManyPages = -5 };

enum class Block : uint8_t { Info = 1, Common = 2, Pages = 3, Chars = 4, Kerning = 5 };

constexpr std::string_view MAGIC = "BMF";
constexpr uint8_t VERSION = 3;
constexpr size_t CHAR_BYTES = 20;
constexpr size_t KERNING_BYTES = 10;
constexpr uint32_t CHARACTERS_PER_TAB = 4;
/// A glyph names its page in one byte.
constexpr size_t MAX_PAGES = 256;
/// What the pages of one font may hold in all: the largest image.
constexpr uint64_t MAX_PAGE_BYTES = MAX_IMAGE_BYTES;

/// Leaves out the pages that would take the font past `MAX_PAGE_BYTES`, and says so once.
class PageCharge final : public LoadCharge {
public:
    // Only a reference to the name is kept, so the string has to outlive the charge.
    explicit PageCharge(const String& fontName) : fontName(fontName) {}

    // A refused page uses up nothing, so a smaller one may still fit later: with 100 bytes left, a
    // page of 120 is refused and a following one of 80 is accepted.
    bool charge(uint64_t bytes) override {
        if (bytes <= bytesLeft) {
            bytesLeft -= bytes;
            return true;
        }
        if (!logged)
            logWarning(concat("FNTLoader: ", fontName, ": the pages take more than the ", MAX_PAGE_BYTES,
                              " bytes that a font's pages may, and the rest are left empty"));
        logged = true;
        return false;
    }

private:
    const String& fontName;
    uint64_t bytesLeft = MAX_PAGE_BYTES;
    bool logged = false;
};

constexpr uint32_t bitOf(Block block) {
    return 1u << uint32_t(block);
}

// Kerning is not among them, so a font without it still loads. The mask is 2 + 4 + 8 + 16 = 30.
constexpr uint32_t REQUIRED_BLOCKS =
    bitOf(Block::Info) | bitOf(Block::Common) | bitOf(Block::Pages) | bitOf(Block::Chars);

/// Takes one little-endian integer off the front of `bytes`. Where they run out, the rest of it is zero.
template <class Integer>
void takeField(std::string_view& bytes, Integer& field) {
    uint32_t value = 0;
    for (size_t i = 0; i < sizeof field && !bytes.empty(); ++i) {
        // The cast to `uint8_t` comes first because `char` may be signed, and a byte above 0x7F
        // would then set all the higher bits. The bytes 0x34 0x12 give 0x1234, and FF FE read into
        // an `int16_t` gives -257.
        value |= uint32_t(uint8_t(bytes.front())) << 8 * i;
        bytes.remove_prefix(1);
    }
    field = Integer(value);
}

// The fold runs from left to right, so the arguments must be listed in the order in which the file
// stores them.
void take(std::string_view& bytes, auto&... fields) {
    (takeField(bytes, fields), ...);
}

class FontParser {
public:
    FontParser(ResourcePool* pool, BitmapFont& font) : pool(pool), font(font) {}

    Result parse(std::string_view bytes) {
        uint8_t version = 0;
        take(bytes, version);
        if (version != VERSION)
            return Result::WrongVersion;

        uint32_t blocksRead = 0;
        while (!bytes.empty()) {
            Block block{};
            uint32_t size = 0;
            // `take` fills missing bytes with zeros and reports nothing, so a block header cut
            // short of its five bytes has to be caught beforehand.
            if (bytes.size() < sizeof block + sizeof size)
                return Result::Incomplete;
            take(bytes, block, size);
            // This also keeps `bitOf` in range: a type byte of 40 would shift a 32-bit value by
            // more than its width.
            if (block < Block::Info || block > Block::Kerning)
                return Result::UnknownBlock;
            // Without this, `remove_prefix` below could be asked to drop more than is left, which
            // is undefined.
            if (size > bytes.size())
                return Result::Incomplete;
            if (const Result result = readBlock(block, bytes.substr(0, size)); result != Result::Loaded)
                return result;
            bytes.remove_prefix(size);
            blocksRead |= bitOf(block);
        }

        for (const auto& [id, glyph] : chars)
            font.chars.insert(id, glyph);
        for (const auto& [pair, amount] : kerning)
            font.kerning[pair.first].insert(pair.second, amount);
        // Blocks may come in any order, as only their presence counts here.
        return (blocksRead & REQUIRED_BLOCKS) == REQUIRED_BLOCKS ? Result::Loaded : Result::Incomplete;
    }

private:
    Result readBlock(Block block, std::string_view bytes) {
        switch (block) {
        case Block::Info: break;
        case Block::Common: readCommon(bytes); break;
        case Block::Pages: return readPages(bytes);
        case Block::Chars: readChars(bytes); break;
        case Block::Kerning: readKerning(bytes); break;
        }
        return Result::Loaded;
    }

    void readCommon(std::string_view bytes) {
        BMFCommon& common = font.common;
        take(bytes, common.lineHeight, common.base, common.scaleW, common.scaleH, common.pageCount, common.bitField,
             common.alphaChannel, common.redChannel, common.greenChannel, common.blueChannel);
    }

    /// All names take as many bytes as the first one with its terminator. Pages that no glyph can name would only
    /// take time to load.
    Result readPages(std::string_view bytes) {
        const size_t length = bytes.find('\0');
        if (length == std::string_view::npos)
            return Result::Incomplete;
        // Checked before the first page is loaded. If the first name has 9 characters, each takes
        // 10 bytes, and a block of 30 bytes names 3 pages.
        if (const size_t count = bytes.size() / (length + 1); count > MAX_PAGES) {
            logWarning(concat("FNTLoader: ", font.getName(), ": the font names ", uint64_t(count),
                              " pages, more than the ", uint64_t(MAX_PAGES), " that its glyphs can use"));
            return Result::TooManyPages;
        }
        const String directory = getDirectory(font.getName());
        PageCharge charge(font.getName());
        // Lives until the method returns, and so spans every `getTexture` call in the loop.
        const ResourcePool::ChargedLoad chargedLoad(pool, charge);
        for (; bytes.size() > length; bytes.remove_prefix(length + 1)) {
            // A name shorter than the first one is cut at its own terminator.
            const std::string_view page = bytes.substr(0, std::min(length, bytes.find('\0')));
            // An empty entry is added even when there is no texture, because glyphs refer to pages
            // by index.
            font.pages.add(pool ? pool->getTexture(directory + page) : nullptr);
        }
        return Result::Loaded;
    }

    void readChars(std::string_view bytes) {
        // An incomplete record at the end is ignored: 50 bytes hold two glyphs, and the last 10
        // are not read.
        const auto count = uint32_t(bytes.size() / CHAR_BYTES);
        uint32_t widthSum = 0;
        for (uint32_t i = 0; i < count; ++i) {
            BMFChar glyph;
            take(bytes, glyph.id, glyph.x, glyph.y, glyph.width, glyph.height, glyph.xoffset, glyph.yoffset,
                 glyph.xadvance, glyph.page, glyph.channel);
            chars[glyph.id] = glyph;
            widthSum += uint32_t(int16_t(glyph.width));
        }
        // The division rounds down, and an empty block gives 0 instead of dividing by zero. Widths
        // of 7, 8 and 10 make an average of 8 and a tab of 32.
        font.averageWidth = count ? widthSum / count : 0;
        font.tabWidth = font.averageWidth * CHARACTERS_PER_TAB;
    }

    void readKerning(std::string_view bytes) {
        while (bytes.size() >= KERNING_BYTES) {
            uint32_t first = 0;
            uint32_t second = 0;
            int16_t amount = 0;
            take(bytes, first, second, amount);
            // The second character leads the key, so the pairs come out sorted just as the font's
            // nested maps need them. An amount of -2 for 65 followed by 86 is kept under {86, 65}
            // and ends up in `font.kerning[86]` under 65. If a pair is repeated, the last amount
            // wins.
            kerning[{second, first}] = amount;
        }
    }

    ResourcePool* pool;
    BitmapFont& font;

    // The font's maps are arrays, which take quadratic time to fill unless the keys come in order.
    std::map<uint32_t, BMFChar> chars;
    std::map<std::pair<uint32_t, uint32_t>, int16_t> kerning;
};

} // namespace

SharedPtr<Resource> FNTLoader::load(std::istream& stream, const String& name) {
    const std::string file(std::istreambuf_iterator<char>(stream), {});
    if (!file.starts_with(MAGIC)) {
        logError("XML and Text FNT files not supported yet");
        return nullptr;
    }

    auto font = makeShared<BitmapFont>(name);
    // The magic is cut off, so the parser starts at the version byte. Without an owner the font
    // still loads, but all its pages are empty.
    const Result result = FontParser(owner, *font).parse(std::string_view(file).substr(MAGIC.size()));
    if (result == Result::Loaded) {
        // Shared while it is held, as a texture is: labels ask for their font again and again.
        if (owner)
            owner->addResource(font.get());
        return font;
    }
    errorText = concat("Error while loading font! Code:", int32_t(result));
    return nullptr;
}

} // namespace Zorvik

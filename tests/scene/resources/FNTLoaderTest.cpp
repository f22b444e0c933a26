/*
 * Puts binary fonts together from blocks, loads them through the pool and checks the resulting
 * font, the log and the loader's error text. The fixture starts from a sound font, of which a test
 * replaces, reorders or cuts single blocks before it loads the bytes.
 */
#include "scene/resources/FNTLoader.h"

#include "render/Texture.h"
#include "scene/resources/BitmapFont.h"
#include "support/PoolFixture.h"

namespace Zorvik::Test {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;

class FNTLoaderTest : public PoolFixture {
protected:
    // The page lies beside the font, as page names are looked up in the font's own folder.
    FNTLoaderTest() { write("ui/page.tga", greyTargaFile(4, 2)); }

    SharedPtr<BitmapFont> load(std::string_view bytes) { return pool->getBitmapFont(write("ui/font.fnt", bytes)); }

    FontFile file;
};

TEST_F(FNTLoaderTest, ReadsEveryBlock) {
    // A missing page leaves a null in its place, so later pages keep their index, and a name in
    // another case finds the same texture.
    file.pages = FontFile::block(3, "page.tga\0gone.tga\0PAGE.tga\0"s);
    file.kerning = FontFile::block(5, littleEndian(uint32_t{'A'}, uint32_t{'V'}, int16_t{-2}, //
                                                   uint32_t{0x4E2D}, uint32_t{'V'}, int16_t{300}));
    const auto font = load(file.bytes());
    ASSERT_TRUE(font);

    const BMFCommon& common = font->common;
    EXPECT_EQ(
        std::tie(common.lineHeight, common.base, common.scaleW, common.scaleH, common.pageCount, common.blueChannel),
        std::tuple(18, 14, 64, 32, 1, 4));
    const BMFChar& a = font->chars['A'];
    EXPECT_EQ(std::tie(a.x, a.y, a.width, a.height, a.xoffset, a.yoffset, a.xadvance, a.page, a.channel),
              std::tuple(3, 5, 8, 12, -1, 2, 9, 0, 15));
    EXPECT_EQ(font->averageWidth, 9u);
    EXPECT_EQ(font->tabWidth, 36u);

    EXPECT_EQ(font->kerning.count(), 1u);
    // Pairs are stored by second character, then first: A followed by V is ['V']['A']. Both pairs
    // end in V, hence the single outer entry.
    EXPECT_EQ(font->kerning['V']['A'], -2);
    EXPECT_EQ(font->kerning['V'][0x4E2D], 300);

    const auto page = pool->getTexture("ui/page.tga");
    EXPECT_THAT(font->pages, ElementsAre(page, nullptr, page));
    EXPECT_THAT(log.lines(), ElementsAre("ERROR - ResourcePool: couldn't open file:ui/gone.tga"));
}

TEST_F(FNTLoaderTest, KeepsInStepOverBlocksOfOddOrderAndSize) {
    // Of these 502 bytes the first two give the line height, and the surplus must be skipped by
    // the block's stated size.
    const std::string longCommon = FontFile::block(2, littleEndian(uint16_t{40}) + std::string(500, '\x7F'));
    // Of two glyphs for one character the later wins, but both count in the average: (2 + 6) / 2 =
    // 4. The three bytes left over make no glyph.
    const std::string chars = FontFile::block(4, FontFile::glyph('A', 2) + FontFile::glyph('A', 6) + "odd");
    const std::string kerning = FontFile::block(5, "short");
    const std::string pages = FontFile::block(3, "page.tga\0rest"s);

    const auto font = load(file.magic + longCommon + chars + kerning + pages + file.info);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->common.lineHeight, 40);
    ASSERT_EQ(font->chars.count(), 1u);
    EXPECT_EQ(font->chars['A'].width, 6);
    EXPECT_EQ(font->averageWidth, 4u);
    EXPECT_EQ(font->pages.count(), 1u);
    EXPECT_TRUE(font->kerning.isEmpty());
}

TEST_F(FNTLoaderTest, AFontWithoutGlyphsHasNoWidth) {
    file.chars = FontFile::block(4, "");
    EXPECT_EQ(load(file.bytes())->averageWidth, 0u);
}

TEST_F(FNTLoaderTest, LeavesTheReasonForAFailureInItsErrorText) {
    // Here -3 stands for a wrong or incomplete magic, -2 for a block of unknown type, and -4 for a
    // block that is absent, cut short or, as with "endless", lacks its closing zero.
    const std::string allButCommon = file.magic + file.info + file.pages + file.chars;
    const std::pair<std::string, const char*> cases[] = {
        {"BMF\2" + file.bytes().substr(4), "-3"},
        {allButCommon, "-4"},
        {file.bytes() + FontFile::block(6, ""), "-2"},
        {allButCommon + file.common.substr(0, 10), "-4"},
        {"BMF", "-3"},
        {file.bytes() + "\1\0\0"s, "-4"},
        {file.bytes() + FontFile::block(0, ""), "-2"},
        {file.bytes() + FontFile::block(3, "endless"), "-4"},
    };
    for (const auto& [bytes, code] : cases) {
        EXPECT_FALSE(load(bytes));
        EXPECT_EQ(pool->findLoader("a.fnt")->getErrorText(), "Error while loading font! Code:"s + code);
    }
    // None of the binary failures logs anything itself; only the text format below does.
    EXPECT_TRUE(log.isEmpty());

    EXPECT_FALSE(load("info face=\"Sample\""));
    EXPECT_THAT(log.errors(), ElementsAre("XML and Text FNT files not supported yet"));
}

} // namespace
} // namespace Zorvik::Test

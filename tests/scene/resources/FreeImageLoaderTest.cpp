#include "scene/resources/FreeImageLoader.h"

#include "render/Texture.h"
#include "support/PoolFixture.h"

#include <sstream>

namespace Zorvik::Test {
namespace {

using namespace std::string_literals;
using testing::DoubleNear;
using testing::Pointwise;

using FreeImageLoaderTest = PoolFixture;
using Bytes = std::vector<int>;

constexpr uint32_t LUMINANCE = 0x1909;
constexpr uint32_t BGR = 0x80E0;
constexpr uint32_t BGRA = 0x80E1;

Bytes rowOf(const FreeImageBitmap& bitmap, uint32_t y, uint32_t pixels) {
    const uint8_t* row = bitmap.getBits() + size_t{y} * bitmap.getPitch();
    return {row, row + pixels * bitmap.getBitsPerPixel() / 8};
}

TEST_F(FreeImageLoaderTest, DeliversEveryKindOfImageInALayoutThatCanBeUploaded) {
    struct Case {
        const char* extension;
        const char* colour;
        const char* options;
        uint32_t format;
        Bytes pixel;
    };
    const Case cases[] = {
        {"png", "#c86432", "PNG24", BGR, {50, 100, 200}},
        {"png", "#c8643280", "PNG32", BGRA, {50, 100, 200, 128}},
        {"png", "#c86432", "PNG8", BGR, {50, 100, 200}},
        {"png", "#c8643280", "-type PaletteAlpha PNG", BGRA, {50, 100, 200, 128}},
        {"png", "#c86432", "PNG48", BGR, {50, 100, 200}},
        {"png", "#c8643280", "PNG64", BGRA, {50, 100, 200, 128}},
        {"png", "#646464", "-define png:color-type=0 -define png:bit-depth=8 PNG", LUMINANCE, {100}},
        {"png", "#646464", "-define png:color-type=0 -define png:bit-depth=16 PNG", LUMINANCE, {100}},
        {"png", "#64646480", "-define png:color-type=4 PNG", BGRA, {100, 100, 100, 128}},
        {"png", "#ffffff", "-define png:color-type=0 -define png:bit-depth=1 PNG", BGR, {255, 255, 255}},
        {"jpg", "#c86432", "-sampling-factor 1x1 JPEG", BGR, {50, 100, 200}},
        {"jpeg", "#646464", "-type Grayscale -interlace Plane JPEG", LUMINANCE, {100}},
        {"tga", "#c8643280", "-type TrueColorAlpha -compress RLE TGA", BGRA, {50, 100, 200, 128}},
        {"tga", "#c86432", "-type Palette TGA", BGR, {50, 100, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const std::string file = imageFile("-size 5x3 'xc:"s + c.colour + "' " + c.options);
        const auto texture = pool->getTexture(write("image."s + c.extension, file));
        ASSERT_TRUE(texture);
        const FreeImageBitmap& bitmap = *texture->getBitmap();
        EXPECT_EQ(std::pair(bitmap.getWidth(), bitmap.getHeight()), std::pair(5u, 3u));
        ASSERT_EQ(bitmap.getGLFormat(), c.format);
        EXPECT_THAT(rowOf(bitmap, 2, 1), Pointwise(DoubleNear(2), c.pixel));
    }
}

TEST_F(FreeImageLoaderTest, WidensA16BitTarga) {
    std::string file = targaFile(1, 1, littleEndian(uint16_t{0b0'11111'00000'00000}));
    file[16] = 16;
    const auto texture = pool->getTexture(write("red.tga", file));
    ASSERT_TRUE(texture);
    EXPECT_EQ(rowOf(*texture->getBitmap(), 0, 1), Bytes({0, 0, 255}));
}

TEST_F(FreeImageLoaderTest, UnpacksTargaRunsThatCrossRows) {
    // Five of one pixel, then two others, of which the last is one too many.
    const auto texture = pool->getTexture(write("a.tga", targaFile(2, 3, "\x84\1\2\3\1\4\5\6\7\7\7", true)));
    ASSERT_TRUE(texture);
    EXPECT_EQ(rowOf(*texture->getBitmap(), 1, 2), Bytes({1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(rowOf(*texture->getBitmap(), 2, 2), Bytes({1, 2, 3, 4, 5, 6}));
}

TEST_F(FreeImageLoaderTest, AcceptsALargeImageThatPacksWell) {
    for (const auto& [name, format] : {std::pair("flat.png", "PNG"), {"flat.jpg", "-interlace Plane JPEG"}})
        EXPECT_TRUE(pool->getTexture(write(name, imageFile("-size 1500x1500 xc:black "s + format)))) << name;
}

TEST_F(FreeImageLoaderTest, RefusesInSilenceWhatDoesNotDecode) {
    const std::string jpeg = imageFile("-size 8x8 xc:red JPEG");
    const std::pair<const char*, std::string> cases[] = {
        {"jpeg.png", jpeg},
        {"empty.tga", ""},
        {"cut.tga", targaFile(2, 2, "eleven bytes"s.substr(1))},
        {"cutRun.tga", targaFile(4, 1, "\x81rgb\1rgbrg", true)},
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_FALSE(pool->getTexture(write(name, bytes))) << name;
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(FreeImageLoaderTest, DescribesAnImage) {
    FreeImageLoader loader(nullptr, ImageFormat::PNG);
    std::istringstream png(imageFile("-size 5x3 xc:none PNG32"));
    std::istringstream garbage("garbage");
    ImageInfo info;
    EXPECT_TRUE(loader.getImageInfo(png, info));
    EXPECT_FALSE(loader.getImageInfo(garbage, info));
    EXPECT_EQ(std::tie(info.width, info.height, info.bytesPerPixel, info.bitsPerPixel), std::tuple(5, 3, 4, 32));
}

TEST_F(FreeImageLoaderTest, PaddingRepeatsTheEdgeOnceAndIsMagentaBeyond) {
    std::istringstream file(targaFile(3, 2, "\1\1\1\2\2\2\3\3\3\4\4\4\5\5\5\6\7\10"));
    FreeImageBitmap bitmap;
    ASSERT_TRUE(bitmap.load(file, ImageFormat::TARGA));
    bitmap.enlargeCanvas(5, 4);

    EXPECT_EQ(rowOf(bitmap, 0, 5), Bytes({1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 3, 3, 255, 0, 255}));
    EXPECT_EQ(rowOf(bitmap, 1, 5), Bytes({4, 4, 4, 5, 5, 5, 6, 7, 8, 6, 7, 8, 255, 0, 255}));
    EXPECT_EQ(rowOf(bitmap, 2, 5), rowOf(bitmap, 1, 5));
    EXPECT_EQ(rowOf(bitmap, 3, 1), Bytes({255, 0, 255}));

    FreeImageBitmap transparent(1, 1, 32);
    transparent.enlargeCanvas(3, 1);
    EXPECT_EQ(rowOf(transparent, 0, 3), Bytes({0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 255, 255}));
}

} // namespace
} // namespace Zorvik::Test

#include "scene/resources/FreeImageLoader.h"

#include "render/Texture.h"
#include "scene/resources/Jpeg.h"
#include "support/PoolFixture.h"
#include "support/ScriptProcess.h"

#include <zlib.h>

#include <csignal>
#include <sstream>

namespace Zorvik::Test {
namespace {

using namespace std::string_literals;
using testing::DoubleNear;
using testing::HasSubstr;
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

/// Deflated, `bytes` bytes of one letter take about a thousandth of their size.
std::string packedText(size_t bytes) {
    const std::string text(bytes, 'a');
    std::string packed(compressBound(uLong(bytes)), '\0');
    uLongf packedSize = packed.size();
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                        reinterpret_cast<const Bytef*>(text.data()), uLong(bytes), Z_BEST_COMPRESSION),
              Z_OK);
    return packed.substr(0, packedSize);
}

/// 54 bytes, whose second chunk says it is nearly 2 GiB long.
std::string pngOfALongText() {
    const std::string dot = greyPngFile(1, 1, 8, 0);
    return dot.substr(0, dot.find("IDAT") - 4) + bigEndian(uint32_t{0x7FFFFFF0}) + "tEXtComment\0abcde"s;
}

/// Each of its text chunks inflates to 7.5 MB, which libpng would keep.
std::string pngOfManyTexts() {
    constexpr int CHUNKS = 40;
    const std::string text = pngChunk("zTXt", "Comment\0\0"s + packedText(7'500'000));
    std::string texts;
    for (int i = 0; i < CHUNKS; ++i)
        texts += text;
    return greyPngFile(1, 1, 8, 0, texts);
}

std::string pngOfSize(uint32_t width, uint32_t height) {
    std::string png = greyPngFile(1, 1, 8, 0);
    png.replace(png.find("IHDR") + 4, 8, bigEndian(width, height));
    repairPngChecksums(png);
    return png;
}

std::string jpegOfSize(uint16_t width, uint16_t height) {
    std::string jpeg = imageFile("-size 8x8 xc:red JPEG");
    jpeg.replace(jpeg.find("\xFF\xC0") + 5, 4, bigEndian(height, width));
    return jpeg;
}

/// 65 kB, most of them a comment, that say they hold 8192 x 8192 pixels in several scans, subsampled 4:2:0. The
/// decoder makes up the pixels that the file lacks, from coefficients of 12 bits a pixel that it keeps for all of them.
std::string progressiveJpeg() {
    constexpr uint16_t SIDE = 8192;
    constexpr uint16_t COMMENT_BYTES = 65000;
    std::string jpeg = imageFile("-size 8x8 xc:red -sampling-factor 2x2 -interlace Plane JPEG");
    jpeg.replace(jpeg.find("\xFF\xC2") + 5, 4, bigEndian(SIDE, SIDE));
    return jpeg.insert(2, "\xFF\xFE" + bigEndian(COMMENT_BYTES) + std::string(COMMENT_BYTES - 2, ' '));
}

/// 17.6 kB, as well as deflate can pack its 18 MB of rows, which take 432 MB at 24 bits a pixel.
std::string blankPng() {
    return greyPngFile(12000, 12000, 1, 0);
}

/// About 7 kB that take 48 MiB once each pixel has 24 bits.
std::string whitePng() {
    return greyPngFile(4096, 4096, 1, 0xFF);
}

std::string tallTarga() {
    return targaFile(30000, 30000, "\xFFrgb", true);
}

TEST_F(FreeImageLoaderTest, RefusesAFileThatAsksForMoreMemoryThanItCanFill) {
    const std::string tallPng = pngOfSize(4096, 4096);
    const std::string tallJpeg = jpegOfSize(0xFFFF, 0xFFFF);
    const auto fileLimit = [](const std::string& file, uint64_t bytesPerFileByte) {
        return std::to_string(file.size() * bytesPerFileByte) + " that a file of " + std::to_string(file.size()) +
               " bytes can hold";
    };

    const std::pair<std::string, std::string> cases[] = {
        {pngOfALongText(), "text.png: the tEXt chunk claims 2147483632 bytes, more than the 9 left in the file"},
        {blankPng(),
         "blank.png: 12000 x 12000 pixels take 576000000 bytes in memory, more than the 268435456 that an image may take"},
        {tallPng,
         "tall.png: 4096 x 4096 pixels take 16777216 bytes in the file, more than the " + fileLimit(tallPng, 1032)},
        {tallJpeg, "tall.jpg: 65535 x 65535 pixels take 12884508675 bytes in the file, more than the " +
                       fileLimit(tallJpeg, 4096)},
        {progressiveJpeg(),
         "progressive.jpg: 8192 x 8192 pixels take 402653184 bytes in memory, more than the 268435456 that an image may "
         "take"},
        {tallTarga(),
         "tall.tga: 30000 x 30000 pixels take 2700000000 bytes in the file, more than the 2816 that a file of 22 bytes can hold"},
    };
    for (const auto& [file, error] : cases) {
        const std::string name = error.substr(0, error.find(':'));
        EXPECT_FALSE(pool->getTexture(write(name, file))) << name;
        EXPECT_EQ(pool->findLoader(name)->getErrorText(), error);
    }
    EXPECT_TRUE(log.isEmpty());
}

TEST(JpegHeaderTest, CountsTheCoefficientsThatSeveralScansAreDecodedFrom) {
    // Eight bits a component for the bitmap, and for several scans 16 bits a sample of each component.
    const std::tuple<const char*, uint32_t, uint32_t> cases[] = {
        {"-sampling-factor 2x2 JPEG", 24, 24},
        {"-sampling-factor 2x2 -interlace Plane JPEG", 24, 24 + 16 * 6 / 4},
        {"-sampling-factor 1x1 -interlace Plane JPEG", 24, 24 + 16 * 3},
        {"-colorspace Gray -interlace Plane JPEG", 8, 8 + 16},
    };
    for (const auto& [format, stored, decoded] : cases) {
        std::istringstream file(imageFile("-size 16x16 xc:red "s + format));
        const std::optional<ImageHeader> header = readJpegHeader(file);
        ASSERT_TRUE(header) << format;
        EXPECT_EQ(std::tuple(header->width, header->storedBitsPerPixel, header->decodedBitsPerPixel),
                  std::tuple(16u, stored, decoded))
            << format;
    }
}

TEST_F(FreeImageLoaderTest, WidensAOneBitImageThatStaysWithinTheBound) {
    const auto texture = pool->getTexture(write("white.png", whitePng()));
    ASSERT_TRUE(texture);
    const FreeImageBitmap& bitmap = *texture->getBitmap();
    EXPECT_EQ(std::tuple(bitmap.getWidth(), bitmap.getHeight(), bitmap.getGLFormat()), std::tuple(4096, 4096, BGR));
    EXPECT_EQ(rowOf(bitmap, 4095, 1), Bytes({255, 255, 255}));
    EXPECT_EQ(pool->findLoader("white.png")->getErrorText(), "No Error");
}

TEST_F(FreeImageLoaderTest, DecodesAPngWithoutTheChunksThatDoNotMakeItsPixels) {
    const std::string text = pngChunk("tEXt", "Comment\0plain"s) +
                             pngChunk("zTXt", "Comment\0\0"s + packedText(1 << 22)) +
                             pngChunk("iCCP", "profile\0\0"s + packedText(1 << 10)) + pngChunk("prVt", "private");
    // With a gamma of 1, libpng brightens the pixels for a display of gamma 2.2: 255 * (128 / 255) ^ (1 / 2.2).
    const std::pair<std::string, int> cases[] = {
        {"", 128},
        {text, 128},
        {pngChunk("gAMA", bigEndian(uint32_t{100000})) + text, 186},
    };
    for (const auto& [chunks, grey] : cases) {
        const auto texture = pool->getTexture(write("grey.png", greyPngFile(2, 1, 8, 128, chunks)));
        ASSERT_TRUE(texture);
        EXPECT_EQ(rowOf(*texture->getBitmap(), 0, 2), Bytes({grey, grey})) << grey;
        pool = makeShared<ResourcePool>();
    }
    // Its upper-case first letter says that a decoder which doesn't know it must refuse the file.
    EXPECT_FALSE(pool->getTexture(write("vital.png", greyPngFile(2, 1, 8, 128, pngChunk("VITL", "")))));
}

TEST(ImageMemoryTest, TheEngineStaysSmallWhateverTheImagesAsk) {
    constexpr size_t MAX_PEAK_BYTES = size_t{300} << 20;
    struct Case {
        const char* name;
        std::string file;
        bool loads;
    };
    const Case cases[] = {
        {"text.png", pngOfALongText(), false},           {"blank.png", blankPng(), false},
        {"texts.png", pngOfManyTexts(), true},           {"white.png", whitePng(), true},
        {"tall.jpg", jpegOfSize(0xFFFF, 0xFFFF), false}, {"tall.tga", tallTarga(), false},
        {"progressive.jpg", progressiveJpeg(), false},
    };
    TempDir files;
    std::string script = "void main(Control@) {\n    ResourcePool pool;\n";
    for (const Case& c : cases) {
        script += "    echo(\""s + c.name + ": \" + (pool.getTexture(\"" + files.write(c.name, c.file) +
                  "\") is null ? \"refused\" : \"loaded\"));\n";
    }
    ScriptProcess engine(files.write("images.as", script + "    echo(\"every image tried\");\n}\n"));
    ASSERT_TRUE(engine.readUntil("every image tried")) << engine.output();
    const std::optional<size_t> peak = engine.peakResidentBytes();
    kill(engine.id(), SIGINT);
    EXPECT_EQ(engine.wait().code, 0) << engine.output();

    for (const Case& c : cases)
        EXPECT_THAT(engine.output(), HasSubstr(c.name + ": "s + (c.loads ? "loaded" : "refused")));
    ASSERT_TRUE(peak);
    EXPECT_LT(*peak, MAX_PEAK_BYTES);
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

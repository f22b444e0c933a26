#include "scene/resources/FreeImageLoader.h"

#include "render/Texture.h"
#include "scene/resources/Jpeg.h"
#include "scene/resources/Png.h"
#include "scene/resources/Targa.h"
#include "support/PoolFixture.h"
#include "support/ScriptProcess.h"

#include <FreeImage.h>
#include <zlib.h>

#include <chrono>
#include <csignal>
#include <sstream>

namespace Zorvik::Test {
namespace {

using namespace std::string_literals;
using testing::DoubleNear;
using testing::ElementsAre;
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

TEST_F(FreeImageLoaderTest, NamesEachFileThatDoesNotDecode) {
    const std::string jpeg = imageFile("-size 8x8 xc:red JPEG");
    const std::string photo = imageFile("-size 64x64 plasma: -quality 90 JPEG");
    const std::pair<const char*, std::string> cases[] = {
        {"jpeg.png", jpeg},
        {"empty.png", ""},
        {"empty.jpg", ""},
        {"empty.tga", ""},
        {"half.jpg", photo.substr(0, photo.size() / 2)},
        {"cut.tga", targaFile(2, 2, "eleven bytes"s.substr(1))},
        {"cutRun.tga", targaFile(4, 1, "\x81rgb\1rgbrg", true)},
    };
    for (const auto& [name, bytes] : cases) {
        EXPECT_FALSE(pool->getTexture(write(name, bytes))) << name;
        EXPECT_EQ(log.count(name + ": the file is empty, cut short or damaged, or not a "s), 1) << name;
    }
    EXPECT_EQ(log.warnings().size(), std::size(cases));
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

/// A palette of `entries` colours, none of them grey.
std::string colourPalette(int entries) {
    std::string colours;
    for (int i = 0; i < entries; ++i)
        colours += "\xFF"s + char(i) + '\0';
    return pngChunk("PLTE", colours);
}

/// 127 kB of 16-bit grey with a transparent shade, at 8192 x 8192. FreeImage decodes it to 64-bit RGBA, 512 MiB, which
/// lives while the 256 MiB of BGRA are made from it.
std::string transparentGrey16Png() {
    return pngFile(8192, 8192, {.bitDepth = 16}, 0, pngChunk("tRNS", bigEndian(uint16_t{0})));
}

/// 8 kB of a 1-bit palette with a transparent entry, at 8192 x 8192: unpacked to 8 bits, then converted to 32.
std::string transparentPalettePng() {
    return pngFile(8192, 8192, {.bitDepth = 1, .colourType = 3}, 0, colourPalette(2) + pngChunk("tRNS", "\0"s));
}

/// 261 kB of 16-bit colour with a transparent colour, at 6688 x 6688: as much as 256 MiB hold at 48 bits a pixel, but
/// decoded to 64 and then converted to 32.
std::string transparentColour16Png() {
    return pngFile(6688, 6688, {.bitDepth = 16, .colourType = 2}, 0, pngChunk("tRNS", std::string(6, '\0')));
}

/// 261 kB of RGBA at 8193 x 8191, which just fit in an image, and which a poster pads to 16384 x 8192.
std::string unpaddablePng() {
    return pngFile(8193, 8191, {.colourType = 6}, 0x80);
}

/// A progressive 4096 x 4096 grey JPEG in its usual 6 scans, and `extra` more that refine all of its coefficients.
/// Empty, each takes 10 bytes and makes the decoder walk 262,144 blocks. With `runs`, each says in 23 more bytes that
/// all the blocks end at once, and the decoder looks at each coefficient of each block for a bit to refine.
std::string manyScansJpeg(int extra, bool runs) {
    const std::string refinement = "\xFF\xDA\x00\x08\x01\x01\x00\x01\x3F\x10"s;
    std::string scan = refinement;
    std::string table;
    if (runs) {
        // Symbols E0 (runs of 2^14 blocks or more, a code of 0) and 30 (of 8 to 15, 10), for AC table 0.
        table = "\xFF\xC4\x00\x15\x10\x01\x01"s + std::string(14, '\0') + "\xE0\x30";
        // Eight runs of 32,767 blocks, and one of 8: 262,144 in all. The last byte is padded with ones.
        std::string bits;
        for (int i = 0; i < 8; ++i)
            bits += "0" + std::string(14, '1');
        bits += "10000";
        bits += std::string((8 - bits.size() % 8) % 8, '1');
        for (size_t at = 0; at < bits.size(); at += 8) {
            const auto byte = char(std::stoi(bits.substr(at, 8), nullptr, 2));
            scan += byte == '\xFF' ? "\xFF\0"s : std::string(1, byte);
        }
    }
    std::string scans;
    for (int i = 0; i < extra; ++i)
        scans += scan;
    std::string jpeg = imageFile("-size 4096x4096 xc:gray -type Grayscale -interlace Plane JPEG");
    return jpeg.insert(jpeg.size() - 2, table + scans);
}

/// A progressive, arithmetic-coded 4096 x 4096 grey JPEG, of which every block holds the highest frequency alone: a DC
/// scan, a first AC scan and `refinements` scans that refine every AC coefficient. Each refinement takes 12 bytes and
/// makes the decoder decide on each of the 63 coefficients of each of 262,144 blocks. A comment makes the file as large
/// as a Huffman-coded one at least is.
std::string arithmeticJpeg(int refinements) {
    constexpr uint16_t COMMENT_BYTES = 5000;
    const std::string quantization = "\xFF\xDB\x00\x43\x00"s + std::string(64, '\1');
    const std::string frame = "\xFF\xCA\x00\x0B\x08\x10\x00\x10\x00\x01\x01\x11\x00"s;
    const std::string dc = "\xFF\xCC\x00\x04\x00\x10\xFF\xDA\x00\x08\x01\x01\x00\x00\x00\x00\x4B\xC6"s;
    const std::string acConditioning = "\xFF\xCC\x00\x04\x10\x05"s;
    const std::string ac = acConditioning + "\xFF\xDA\x00\x08\x01\x01\x00\x01\x3F\x01"s +
                           "\x4B\xC6\x00\x00\x00\x00\x00\x01\x68\x74\x00\x4E\xEA\x00\x00\x00\x00\xB5\x6A\x5D\x80\x00"
                           "\x00\x00\x0D\xFD\xA1\x00\x00\x00\x00\x02\xB9\x6F\x30\x92\x9D\xE6\x09\x9A\x37\xE7\x3A\x6E"
                           "\xB7\xBA\x79\xE8\x7D\xCD\x31\x4D\x97\x38\x32\xE8\xBE\xA0"s;
    const std::string refinement = acConditioning + "\xFF\xDA\x00\x08\x01\x01\x00\x01\x3F\x10\x4B\xC6"s;
    std::string jpeg = "\xFF\xD8\xFF\xFE"s + bigEndian(COMMENT_BYTES) + std::string(COMMENT_BYTES - 2, ' ') +
                       quantization + frame + dc + ac;
    for (int i = 0; i < refinements; ++i)
        jpeg += refinement;
    return jpeg + "\xFF\xD9";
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
         "blank.png: 12000 x 12000 pixels take 576000000 bytes uploaded, more than the 268435456 of the largest image"},
        {tallPng,
         "tall.png: 4096 x 4096 pixels take 16777216 bytes in the file, more than the " + fileLimit(tallPng, 1032)},
        {tallJpeg, "tall.jpg: 65535 x 65535 pixels take 12884508675 bytes in the file, more than the " +
                       fileLimit(tallJpeg, 4096)},
        {tallTarga(),
         "tall.tga: 30000 x 30000 pixels take 2700000000 bytes in the file, more than the 2816 that a file of 22 bytes can hold"},
        // Decoded to 64 bits and converted to 32: three copies at four bytes.
        {transparentGrey16Png(), "grey16.png: 8192 x 8192 pixels take 805306368 bytes in memory, more than the "
                                 "536870912 that such an image may take"},
        {transparentColour16Png(), "colour16.png: 6688 x 6688 pixels take 536752128 bytes in memory, more than the "
                                   "357834752 that such an image may take"},
        {manyScansJpeg(20000, false), "scans.jpg: the 20006 passes over 4096 x 4096 pixels visit 335644983296 samples, "
                                      "more than the 1073741824 that decoding may visit"},
        // Each arithmetic-coded sample counts four times.
        {arithmeticJpeg(59), "arithmetic.jpg: the 61 passes over 4096 x 4096 pixels visit 4093640704 samples, more "
                             "than the 1073741824 that decoding may visit"},
    };
    for (const auto& [file, error] : cases) {
        const std::string name = error.substr(0, error.find(':'));
        log.clear();
        EXPECT_FALSE(pool->getTexture(write(name, file))) << name;
        EXPECT_EQ(pool->findLoader(name)->getErrorText(), error);
        EXPECT_THAT(log.lines(), ElementsAre(HasSubstr(error.substr(error.find(':'))))) << name;
    }
}

TEST(JpegHeaderTest, CountsTheCoefficientsThatSeveralScansAreDecodedFromAndTheBlocksThatTheyWalk) {
    // Eight bits a component for the bitmap, and for several scans 16 bits a sample of each component. A 16 x 16 image
    // has four blocks of each full component and one of each quartered one. A scan of several components walks units
    // of them all; the usual progression has 10 scans of colour, 6 of grey, and two of them walk every component.
    struct Case {
        const char* format;
        uint32_t stored, scratch, passes, blocks;
    };
    const Case cases[] = {
        {"-sampling-factor 2x2 JPEG", 24, 0, 1, 6},
        {"-sampling-factor 2x2 -interlace Plane JPEG", 24, 16 * 6 / 4, 10, 2 * 6 + 4 * 4 + 4 * 1},
        {"-sampling-factor 1x1 -interlace Plane JPEG", 24, 16 * 3, 10, 2 * 12 + 4 * 4 + 4 * 4},
        {"-colorspace Gray -interlace Plane JPEG", 8, 16, 6, 6 * 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        std::istringstream file(imageFile("-size 16x16 xc:red "s + c.format));
        const std::optional<ImageHeader> header = readJpegHeader(file);
        ASSERT_TRUE(header);
        EXPECT_EQ(std::tuple(header->width, header->storedBitsPerPixel, header->decodedBitsPerPixel,
                             header->scratchBitsPerPixel),
                  std::tuple(16u, c.stored, c.stored, c.scratch));
        EXPECT_EQ(std::pair(header->passes, header->visitedSamples), std::pair(c.passes, uint64_t{c.blocks} * 64));
    }
}

/// A TGA file of one pixel of `pixelBits`, of image type `type`, with a palette of two entries of `paletteBits` if any.
std::string targaOf(uint8_t type, uint8_t pixelBits, uint8_t paletteBits = 0) {
    constexpr uint8_t RUN_LENGTH = 0x08;
    const uint16_t entries = paletteBits ? 2 : 0;
    const std::string palette(size_t{entries} * paletteBits / 8, '\x40');
    const std::string packet = type & RUN_LENGTH ? "\0"s : "";
    return "\0"s + char(entries ? 1 : 0) + char(type) + littleEndian(uint16_t{0}, entries) + char(paletteBits) +
           std::string(4, '\0') + littleEndian(uint16_t{1}, uint16_t{1}) + char(pixelBits) +
           char(pixelBits == 32 ? 8 : 0) + palette + packet + std::string(pixelBits / 8, '\0');
}

TEST_F(FreeImageLoaderTest, ForetellsTheBitmapsThatFreeImageDecodesAndThatAreUploaded) {
    const std::string trnsGrey = pngChunk("tRNS", "\0\0"s);
    const std::string trnsColour = pngChunk("tRNS", std::string(6, '\0'));
    const auto palette = [](int bits, bool transparent) {
        return colourPalette(1 << bits) + (transparent ? pngChunk("tRNS", "\0"s) : "");
    };
    struct Case {
        std::string name;
        std::string file;
    };
    std::vector<Case> cases;
    for (const uint8_t depth : {1, 2, 4, 8, 16}) {
        cases.push_back({"grey" + std::to_string(depth) + ".png", pngFile(3, 2, {.bitDepth = depth}, 0)});
        cases.push_back({"grey" + std::to_string(depth) + "t.png", pngFile(3, 2, {.bitDepth = depth}, 0, trnsGrey)});
    }
    for (const uint8_t depth : {1, 2, 4, 8}) {
        const PngKind kind{.bitDepth = depth, .colourType = 3};
        cases.push_back({"palette" + std::to_string(depth) + ".png", pngFile(3, 2, kind, 0, palette(depth, false))});
        cases.push_back({"palette" + std::to_string(depth) + "t.png", pngFile(3, 2, kind, 0, palette(depth, true))});
    }
    for (const uint8_t depth : {8, 16}) {
        for (const uint8_t type : {2, 4, 6})
            cases.push_back({"type" + std::to_string(type) + "-" + std::to_string(depth) + ".png",
                             pngFile(3, 2, {.bitDepth = depth, .colourType = type}, 0)});
        cases.push_back({"colour" + std::to_string(depth) + "t.png",
                         pngFile(3, 2, {.bitDepth = depth, .colourType = 2}, 0, trnsColour)});
    }
    cases.push_back({"interlaced.png", pngFile(3, 2, {.colourType = 2, .interlaced = true}, 0)});
    // Colour, colour with alpha, 16-bit colour, grey, and palettes of colours with and without alpha.
    for (const auto& [type, pixelBits, paletteBits] :
         {std::tuple(2, 24, 0), {10, 32, 0}, {2, 16, 0}, {3, 8, 0}, {1, 8, 24}, {9, 8, 32}})
        cases.push_back({"type" + std::to_string(type) + "-" + std::to_string(pixelBits) + "-" +
                             std::to_string(paletteBits) + ".tga",
                         targaOf(uint8_t(type), uint8_t(pixelBits), uint8_t(paletteBits))});
    for (const char* format : {"-type Grayscale JPEG", "-sampling-factor 2x2 -interlace Plane JPEG"})
        cases.push_back({format + ".jpg"s, imageFile("-size 16x16 xc:red "s + format)});

    for (const auto& [name, file] : cases) {
        SCOPED_TRACE(name);
        std::istringstream stream(file);
        std::optional<ImageHeader> header;
        if (name.ends_with(".png")) {
            std::string refusal;
            const std::optional<PlainPng> png = readPlainPng(stream, refusal);
            header = png ? std::optional(png->header) : std::nullopt;
        } else {
            header = name.ends_with(".tga") ? readTargaHeader(file) : readJpegHeader(stream);
        }
        ASSERT_TRUE(header);

        FIMEMORY* memory =
            FreeImage_OpenMemory(reinterpret_cast<BYTE*>(const_cast<char*>(file.data())), DWORD(file.size()));
        FIBITMAP* decoded = FreeImage_LoadFromMemory(FreeImage_GetFileTypeFromMemory(memory), memory);
        FreeImage_CloseMemory(memory);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(header->decodedBitsPerPixel, FreeImage_GetBPP(decoded));
        FreeImage_Unload(decoded);

        const auto texture = pool->getTexture(write(name, file));
        ASSERT_TRUE(texture);
        EXPECT_EQ(header->uploadedBitsPerPixel, texture->getBitmap()->getBitsPerPixel());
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

/// What an image may add to the engine's peak, and how long its load may take.
constexpr size_t MAX_GROWTH_BYTES = size_t{300} << 20;
constexpr auto MAX_LOAD_TIME = std::chrono::seconds(2);

/// An image that a script loads as a texture and then as a poster, each from a pool of its own.
struct ImageLoad {
    std::string name;
    std::string file;
    bool loads;
    size_t maxGrowth = MAX_GROWTH_BYTES;
    std::chrono::seconds maxTime = MAX_LOAD_TIME;
};

/// The engine's peak resident size once it runs a script, before the script loads anything. A sanitizer adds its own.
size_t idlePeak() {
    TempDir files;
    ScriptProcess engine(files.write("idle.as", "void main(Control@) {\n    echo(\"started\");\n}\n"));
    EXPECT_TRUE(engine.readUntil("started")) << engine.output();
    const size_t peak = engine.peakResidentBytes().value_or(0);
    kill(engine.id(), SIGINT);
    engine.wait();
    return peak;
}

/// Runs the real engine on a script that loads the image as a texture, or as a poster, and checks that this gives what
/// it should in less than `MAX_LOAD_TIME`, and that the engine's peak stays within `MAX_GROWTH_BYTES` of its idle one.
/// Each load has an engine of its own: a sanitizer keeps what is freed for a while, so that loads would add up.
void expectLoadWithinBounds(const ImageLoad& load, bool poster, size_t idle) {
    const std::string loading = load.name + (poster ? " as a poster" : " as a texture");
    SCOPED_TRACE(loading);
    TempDir files;
    const std::string path = files.write(load.name, load.file);
    const std::string call =
        poster ? "ObjectFactory(pool).createPoster(\"" + path + "\")" : "pool.getTexture(\"" + path + "\")";
    ScriptProcess engine(files.write(
        "image.as", "void main(Control@) {\n    ResourcePool pool;\n    echo(\"loading\");\n    echo(\"" + loading +
                        ": \" + (" + call + " is null ? \"refused\" : \"loaded\"));\n    echo(\"done\");\n}\n"));

    ASSERT_TRUE(engine.readUntil("loading")) << engine.output();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(engine.readUntil("done")) << engine.output();
    EXPECT_LT(std::chrono::steady_clock::now() - start, load.maxTime);
    const std::optional<size_t> peak = engine.peakResidentBytes();
    kill(engine.id(), SIGINT);
    EXPECT_EQ(engine.wait().code, 0) << engine.output();

    EXPECT_THAT(engine.output(), HasSubstr(loading + ": " + (load.loads ? "loaded" : "refused")));
    // A refusal says why, once.
    std::istringstream lines(engine.output());
    int warnings = 0;
    for (std::string line; std::getline(lines, line);)
        warnings += line.starts_with("WARNING - " + path + ": ");
    EXPECT_EQ(warnings, load.loads ? 0 : 1) << engine.output();
    ASSERT_TRUE(peak);
    EXPECT_LT(*peak - std::min(*peak, idle), load.maxGrowth) << "peak " << (*peak >> 20) << " MiB";
}

void expectLoadsWithinBounds(const ImageLoad& load, size_t idle) {
    expectLoadWithinBounds(load, false, idle);
    expectLoadWithinBounds(load, true, idle);
}

TEST(ImageMemoryTest, AnImageThatWidensOrIsPaddedOrScannedOverAndOverIsBounded) {
    const size_t idle = idlePeak();
    const ImageLoad cases[] = {
        {"grey16.png", transparentGrey16Png(), false},
        {"colour16.png", transparentColour16Png(), false},
        // It fits as a texture, but its padded copy wouldn't, so the poster shows it as it is.
        {"unpaddable.png", unpaddablePng(), true},
        {"scans.jpg", manyScansJpeg(20000, false), false},
        {"runs.jpg", manyScansJpeg(2000, true), false},
        {"arithmetic.jpg", arithmeticJpeg(59), false},
    };
    for (const ImageLoad& c : cases) {
        EXPECT_LT(c.file.size(), size_t{1} << 20) << c.name;
        expectLoadsWithinBounds(c, idle);
    }
}

/// Of 32 bits with alpha, `width` x `height` of one colour in runs of 128 pixels.
std::string runLengthTarga(uint16_t width, uint16_t height) {
    constexpr size_t RUN = 128;
    const std::string packet = "\xFF\x10\x20\x30\x80"s;
    std::string packets;
    for (size_t pixels = size_t{width} * height; pixels > 0; pixels -= std::min(pixels, RUN))
        packets += pixels >= RUN ? packet : char(0x80 | (pixels - 1)) + packet.substr(1);
    std::string file = targaFile(width, height, packets, true);
    file[16] = 32;
    file[17] = 8;
    return file;
}

TEST(ImageMemoryTest, TheLargestImagesLoadAsPaintingToolsAndPaletteOptimisersWriteThem) {
    constexpr uint16_t SIDE = 8192;
    // Two copies of the pixels at four bytes each, and room for the file and the decoders' own.
    constexpr size_t COPIES = size_t{SIDE} * SIDE * 4 * 2;
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer marks each byte of what is allocated in a shadow of an eighth of its size.
    constexpr size_t MAX_GROWTH = COPIES + COPIES / 8 + (size_t{32} << 20);
#else
    constexpr size_t MAX_GROWTH = COPIES + (size_t{32} << 20);
#endif
    constexpr auto MAX_TIME = std::chrono::seconds(10);
    std::string colourRuns = runLengthTarga(SIDE, SIDE);
    colourRuns[16] = 24;
    colourRuns[17] = 0;
    const std::string runs = colourRuns.substr(18);
    colourRuns.resize(18);
    // A packet of 128 colour pixels loses its alpha byte.
    for (size_t at = 0; at + 5 <= runs.size(); at += 5)
        colourRuns += runs.substr(at, 4);
    const std::vector<ImageLoad> loads = {
        {"alphaRuns.tga", runLengthTarga(SIDE, SIDE), true, MAX_GROWTH, MAX_TIME},
        {"colourRuns.tga", colourRuns, true, MAX_GROWTH, MAX_TIME},
        {"paletteAlpha.png",
         pngFile(SIDE, SIDE, {.colourType = 3}, 7, colourPalette(256) + pngChunk("tRNS", std::string(256, '\x80'))),
         true, MAX_GROWTH, MAX_TIME},
        {"bitAlpha.png", transparentPalettePng(), true, MAX_GROWTH, MAX_TIME},
        {"progressive.jpg", progressiveJpeg(), true, MAX_GROWTH, MAX_TIME},
    };
    const size_t idle = idlePeak();
    for (const ImageLoad& load : loads) {
        EXPECT_LT(load.file.size(), size_t{3} << 20) << load.name;
        expectLoadsWithinBounds(load, idle);
    }
}

TEST(ImageMemoryTest, TheCommonKindsOfImageLoadUpTo4096By4096) {
    constexpr uint16_t SIDE = 4096;
    const std::string palette = colourPalette(256);
    const std::vector<ImageLoad> loads = {
        {"grey.png", pngFile(SIDE, SIDE, {}, 0x40), true},
        {"colour.png", pngFile(SIDE, SIDE, {.colourType = 2}, 0x40), true},
        {"alpha.png", pngFile(SIDE, SIDE, {.colourType = 6}, 0x40), true},
        {"greyAlpha.png", pngFile(SIDE, SIDE, {.colourType = 4}, 0x40), true},
        {"palette.png", pngFile(SIDE, SIDE, {.colourType = 3}, 7, palette), true},
        {"paletteAlpha.png", pngFile(SIDE, SIDE, {.colourType = 3}, 7, palette + pngChunk("tRNS", "\x80"s)), true},
        {"grey16.png", pngFile(SIDE, SIDE, {.bitDepth = 16}, 0x40), true},
        {"colour16.png", pngFile(SIDE, SIDE, {.bitDepth = 16, .colourType = 2}, 0x40), true},
        {"alpha16.png", pngFile(SIDE, SIDE, {.bitDepth = 16, .colourType = 6}, 0x40), true},
        {"interlaced.png", pngFile(SIDE, SIDE, {.colourType = 2, .interlaced = true}, 0x40), true},
        // Padded to 4096 x 4096 for the poster.
        {"padded.png", pngFile(SIDE - 1, SIDE - 1, {.colourType = 6}, 0x40), true},
        {"baseline.jpg", imageFile("-size 4096x4096 xc:#c86432 -sampling-factor 2x2 JPEG"), true},
        {"progressive.jpg", imageFile("-size 4096x4096 xc:#c86432 -sampling-factor 1x1 -interlace Plane JPEG"), true},
        {"arithmetic.jpg", arithmeticJpeg(1), true},
        {"plain.tga", greyTargaFile(SIDE, SIDE), true},
        {"runs.tga", runLengthTarga(SIDE, SIDE), true},
    };
    const size_t idle = idlePeak();
    for (const ImageLoad& load : loads)
        expectLoadsWithinBounds(load, idle);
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

TEST_F(FreeImageLoaderTest, ATextureThatLetItsBitmapGoReadsItAgainPaddedAsBefore) {
    write("small.tga", targaFile(3, 2, "\1\1\1\2\2\2\3\3\3\4\4\4\5\5\5\6\7\10"));
    const auto texture = pool->getTexture("small.tga");
    ASSERT_TRUE(texture);
    const Vector3 scale = texture->getTexCoordScale();
    const Bytes padded = rowOf(*texture->getBitmap(), 1, 4);

    texture->letBitmapGo();
    EXPECT_FALSE(texture->getBitmap());
    EXPECT_EQ(texture->getTexCoordScale(), scale);
    EXPECT_EQ(std::tuple(texture->getBitmapWidth(), texture->getBitmapHeight()), std::tuple(4u, 2u));
    const FreeImageBitmap* again = texture->getBitmapToUpload();
    ASSERT_TRUE(again);
    EXPECT_EQ(rowOf(*again, 1, 4), padded);

    // One made in code has no file to be read from, and keeps its bitmap.
    Texture made("made.tga", makeShared<FreeImageBitmap>(2, 2, 24));
    made.letBitmapGo();
    EXPECT_TRUE(made.getBitmap());

    texture->letBitmapGo();
    write("small.tga", "gone");
    EXPECT_FALSE(texture->getBitmapToUpload());
    EXPECT_THAT(log.lines(),
                ElementsAre("ERROR - Texture: the image of small.tga can't be read again to be drawn anew"));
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

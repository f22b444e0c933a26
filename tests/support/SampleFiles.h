#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// The contents of small files in the formats that the engine loads. They are put together by hand or come from other
/// tools, so they owe nothing to the loaders.
namespace Zorvik::Test {

/// The integers one after the other, each little-endian and as wide as its type.
[[nodiscard]] std::string littleEndian(std::integral auto... values) {
    std::string bytes;
    const auto append = [&](auto value) {
        for (size_t i = 0; i < sizeof value; ++i)
            bytes += static_cast<char>(static_cast<uint64_t>(value) >> 8 * i);
    };
    (append(values), ...);
    return bytes;
}

/// The integers one after the other, each big-endian and as wide as its type.
[[nodiscard]] std::string bigEndian(std::integral auto... values) {
    std::string bytes;
    const auto append = [&](auto value) {
        for (size_t i = sizeof value; i-- > 0;)
            bytes += static_cast<char>(static_cast<uint64_t>(value) >> 8 * i);
    };
    (append(values), ...);
    return bytes;
}

/// What a shell command prints when it is fed `input`. A command that fails also fails the test.
[[nodiscard]] std::string runTool(const std::string& command, std::string_view input = {});

/// What ImageMagick's `convert` makes of `arguments`, which end in the format: "-size 4x4 xc:red PNG24".
[[nodiscard]] std::string imageFile(const std::string& arguments);

/// Of 24 bits. `pixels` are blue, green, red from the bottom row up, or run-length packets of them.
[[nodiscard]] std::string targaFile(uint16_t width, uint16_t height, std::string_view pixels, bool runLength = false);
[[nodiscard]] std::string greyTargaFile(uint16_t width, uint16_t height);

/// Recomputes the checksums of a PNG file that was tampered with.
void repairPngChecksums(std::string& file);

/// A chunk of a PNG file: length, type, data and checksum.
[[nodiscard]] std::string pngChunk(std::string_view type, std::string_view data);

/// How the pixels of a PNG file are stored.
struct PngKind {
    uint8_t bitDepth = 8;
    /// 0 grey, 2 colour, 3 palette, 4 grey with alpha, 6 colour with alpha.
    uint8_t colourType = 0;
    bool interlaced = false;
};

/// A PNG file whose rows of pixels are packed bytes that are all `fill`. The `extraChunks` come between the header and
/// the pixels: a palette image needs its PLTE chunk there.
[[nodiscard]] std::string pngFile(uint32_t width, uint32_t height, PngKind kind, uint8_t fill,
                                  std::string_view extraChunks = {});

/// A PNG file whose bytes of pixels are `fill` and a random number up to `noise` more, always the same for one size.
/// Noise packs badly, as it does in a photograph or a normal map.
[[nodiscard]] std::string noisyPngFile(uint32_t width, uint32_t height, PngKind kind, uint8_t fill, uint8_t noise);

/// A PNG file of grey pixels of `bitDepth` bits, packed into rows in which every byte is `fill`. The `extraChunks` come
/// between the header and the pixels.
[[nodiscard]] std::string greyPngFile(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t fill,
                                      std::string_view extraChunks = {});

/// A binary BMFont file, block by block. As it starts out it has one page, "page.tga", the glyphs A and V, and a
/// kerning of -2 between them.
struct FontFile {
    FontFile();

    [[nodiscard]] static std::string block(uint8_t type, std::string_view body);
    [[nodiscard]] static std::string glyph(uint32_t id, uint16_t width);
    [[nodiscard]] std::string bytes() const { return magic + info + common + pages + chars + kerning; }

    std::string magic = "BMF\3";
    std::string info, common, pages, chars, kerning;
};

/// 16-bit PCM of a sine wave at half of full scale. Channel c has c + 1 times the frequency.
[[nodiscard]] std::string sineSamples(uint16_t channels, uint32_t rate, double frequency, uint32_t frames);

[[nodiscard]] std::string waveFile(uint16_t channels, uint32_t rate, uint16_t bits, std::string_view samples);

/// What `oggenc` makes of a wave file.
[[nodiscard]] std::string oggFile(std::string_view wave, int serial = 1);

/// The pages of an Ogg file, as far as they are whole.
[[nodiscard]] std::vector<std::string> oggPages(std::string_view file);

/// Recomputes the checksums of an Ogg file that was tampered with.
void repairOggChecksums(std::string& file);

} // namespace Zorvik::Test

#include "scene/resources/Targa.h"

#include <algorithm>
#include <cstdint>

namespace Zorvik {
namespace {

// Offsets in the header.
constexpr size_t ID_LENGTH = 0;
constexpr size_t HAS_PALETTE = 1;
constexpr size_t IMAGE_TYPE = 2;
constexpr size_t PALETTE_LENGTH = 5;
constexpr size_t PALETTE_BITS = 7;
constexpr size_t WIDTH = 12;
constexpr size_t HEIGHT = 14;
constexpr size_t PIXEL_BITS = 16;
constexpr size_t HEADER_BYTES = TARGA_HEADER_BYTES;

constexpr uint8_t RUN_LENGTH_TYPES = 0x08;
constexpr uint8_t REPEAT_PACKET = 0x80;

uint32_t byteAt(std::string_view file, size_t at) {
    return uint8_t(file[at]);
}

uint32_t wordAt(std::string_view file, size_t at) {
    return byteAt(file, at) | byteAt(file, at + 1) << 8;
}

/// Appends run-length packets to `out` until it is `size` bytes long. False if they end before that.
bool unpack(std::string_view packets, size_t pixelBytes, size_t size, std::string& out) {
    while (out.size() < size) {
        if (packets.empty())
            return false;
        const auto packet = uint8_t(packets.front());
        packets.remove_prefix(1);
        const size_t run = (packet & ~REPEAT_PACKET) + 1;
        const size_t repeats = packet & REPEAT_PACKET ? run : 1;
        const size_t stored = run / repeats * pixelBytes;
        if (packets.size() < stored)
            return false;
        for (size_t i = 0; i < repeats; ++i)
            out += packets.substr(0, stored);
        packets.remove_prefix(stored);
    }
    out.resize(size);
    return true;
}

} // namespace

std::optional<std::string> toPlainTarga(std::string_view file) {
    if (file.size() < HEADER_BYTES)
        return std::nullopt;
    const auto byte = [&](size_t at) -> size_t { return byteAt(file, at); };
    const auto word = [&](size_t at) -> size_t { return wordAt(file, at); };

    const size_t pixelBytes = (byte(PIXEL_BITS) + 7) / 8;
    const size_t entryBytes = (byte(PALETTE_BITS) + 7) / 8;
    const size_t paletteStart = HEADER_BYTES + byte(ID_LENGTH);
    const size_t paletteBytes = byte(HAS_PALETTE) ? word(PALETTE_LENGTH) * entryBytes : 0;
    if (file.size() < paletteStart + paletteBytes)
        return std::nullopt;

    std::string plain(file.substr(0, HEADER_BYTES));
    plain[ID_LENGTH] = 0;
    plain[IMAGE_TYPE] = char(byte(IMAGE_TYPE) & ~RUN_LENGTH_TYPES);
    if (pixelBytes == 1 && paletteBytes > 0) {
        plain[PALETTE_BITS] = char(entryBytes * 8);
        plain += file.substr(paletteStart, paletteBytes);
    } else {
        plain[HAS_PALETTE] = plain[PALETTE_LENGTH] = plain[PALETTE_LENGTH + 1] = 0;
    }

    const std::string_view pixels = file.substr(paletteStart + paletteBytes);
    const size_t imageBytes = word(WIDTH) * word(HEIGHT) * pixelBytes;
    // Growing it as the packets unpack would hold the old copy beside the new one each time, and packets can't make
    // more than their bytes allow.
    plain.reserve(plain.size() + std::min(imageBytes, pixels.size() * size_t{TARGA_BYTES_PER_FILE_BYTE}));
    if (byte(IMAGE_TYPE) & RUN_LENGTH_TYPES) {
        if (!unpack(pixels, pixelBytes, plain.size() + imageBytes, plain))
            return std::nullopt;
    } else {
        if (pixels.size() < imageBytes)
            return std::nullopt;
        plain += pixels.substr(0, imageBytes);
    }
    return plain;
}

std::optional<ImageHeader> readTargaHeader(std::string_view file) {
    constexpr uint32_t GREY_BITS = 8;
    constexpr uint32_t COLOUR_BITS = 24;
    constexpr uint32_t ALPHA_BITS = 32;
    constexpr uint8_t GREY = 3;
    if (file.size() < HEADER_BYTES)
        return std::nullopt;
    const uint32_t bits = (byteAt(file, PIXEL_BITS) + 7) / 8 * 8;
    // FreeImage decodes the pixels as they are stored, and a palette with alpha gives a transparent image.
    const bool grey = (byteAt(file, IMAGE_TYPE) & ~RUN_LENGTH_TYPES) == GREY;
    const bool alpha = bits == ALPHA_BITS || (bits == GREY_BITS && byteAt(file, PALETTE_BITS) == ALPHA_BITS);
    const uint32_t uploaded = grey && bits == GREY_BITS ? GREY_BITS : alpha ? ALPHA_BITS : COLOUR_BITS;
    // The decoder reads the unpacked pixels from a copy, which lives while it fills the bitmap.
    ImageHeader header{.width = wordAt(file, WIDTH),
                       .height = wordAt(file, HEIGHT),
                       .storedBitsPerPixel = bits,
                       .decodedBitsPerPixel = bits,
                       .scratchBitsPerPixel = bits,
                       .uploadedBitsPerPixel = uploaded};
    // Unpacked and copied, every stored byte is visited.
    header.passes = 1;
    header.visitedSamples = storedBytesOf(header);
    return header;
}

} // namespace Zorvik

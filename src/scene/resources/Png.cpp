#include "scene/resources/Png.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <istream>
#include <string_view>

namespace Zorvik {
namespace {

constexpr std::string_view SIGNATURE = "\x89PNG\r\n\x1A\n";
/// Length and type ahead of the data, and the checksum after it.
constexpr uint64_t HEAD_BYTES = 8;
constexpr uint64_t FRAME_BYTES = HEAD_BYTES + 4;
constexpr uint32_t MAX_CHUNK_BYTES = 0x7FFFFFFF;

constexpr std::string_view HEADER_CHUNK = "IHDR";
constexpr std::string_view PIXELS_CHUNK = "IDAT";
constexpr std::string_view TRANSPARENCY_CHUNK = "tRNS";
constexpr std::string_view END_CHUNK = "IEND";
constexpr uint32_t HEADER_BYTES = 13;

/// Of the chunks that a decoder may skip, those that change pixels: the transparency of a palette or a colour, and
/// what libpng corrects the gamma by.
constexpr std::array<std::string_view, 4> PIXEL_CHUNKS = {"tRNS", "gAMA", "cHRM", "sRGB"};
/// A lower-case first letter marks a chunk that a decoder may skip.
constexpr char SKIPPABLE = 0x20;

// Offsets in the header chunk's data.
constexpr size_t WIDTH = 0;
constexpr size_t HEIGHT = 4;
constexpr size_t BIT_DEPTH = 8;
constexpr size_t COLOUR_TYPE = 9;

uint32_t bigEndian32(std::string_view bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = value << 8 | uint8_t(bytes[at + i]);
    return value;
}

/// A type that libpng would refuse counts as the widest.
uint32_t storedChannels(uint8_t colourType) {
    switch (colourType) {
    case 0:
    case 3: return 1;
    case 2: return 3;
    case 4: return 2;
    default: return 4;
    }
}

struct Layout {
    uint32_t decoded;
    uint32_t uploaded;
};

/// What FreeImage decodes a PNG into, and what that is converted to for upload. It unpacks grey and palette images of
/// 2 bits, and those of fewer than 8 with a transparent colour, to 8 bits; it widens grey to colour when there is
/// alpha, and widens 16-bit images with a transparent colour to 64-bit RGBA. Grey of 8 bits is uploaded as it is, 16
/// bits are narrowed to 8, and what has transparency becomes 32-bit BGRA, anything else 24-bit BGR. (A palette of
/// nothing but the shades of grey in order is uploaded as grey; it is counted as colour, which takes more.)
Layout layoutOf(uint8_t colourType, uint32_t depth, bool transparent) {
    constexpr uint8_t GREY = 0;
    constexpr uint8_t COLOUR = 2;
    constexpr uint8_t PALETTE = 3;
    const bool wide = depth == 16;
    switch (colourType) {
    case GREY:
        if (wide)
            return transparent ? Layout{64, 32} : Layout{16, 8};
        if (transparent)
            return {8, 32};
        return depth == 1 || depth == 4 ? Layout{depth, 24} : Layout{8, 8};
    case COLOUR:
        if (wide)
            return transparent ? Layout{64, 32} : Layout{48, 24};
        return transparent ? Layout{32, 32} : Layout{24, 24};
    case PALETTE:
        if (transparent)
            return {8, 32};
        return {depth == 1 || depth == 4 ? depth : 8, 24};
    default: return wide ? Layout{64, 32} : Layout{32, 32};
    }
}

/// `transparent` says whether a tRNS chunk comes before the pixels.
ImageHeader headerOf(std::string_view data, bool transparent) {
    const auto depth = uint32_t(uint8_t(data[BIT_DEPTH]));
    const auto colourType = uint8_t(data[COLOUR_TYPE]);
    const Layout layout = layoutOf(colourType, depth, transparent);
    ImageHeader header{.width = bigEndian32(data, WIDTH),
                       .height = bigEndian32(data, HEIGHT),
                       .storedBitsPerPixel = storedChannels(colourType) * depth,
                       .decodedBitsPerPixel = layout.decoded,
                       .uploadedBitsPerPixel = layout.uploaded};
    // Inflating and unfiltering the rows takes longer than writing the pixels.
    header.passes = 1;
    header.visitedSamples = storedBytesOf(header);
    return header;
}

/// A damaged type may not be printable.
std::string nameOf(std::string_view type) {
    const bool letters = std::all_of(type.begin(), type.end(), [](char c) { return std::isalpha(uint8_t(c)); });
    return letters ? "the " + std::string(type) + " chunk" : "a chunk";
}

std::optional<uint64_t> bytesLeft(std::istream& stream) {
    const std::istream::pos_type start = stream.tellg();
    stream.seekg(0, std::ios::end);
    const std::istream::pos_type end = stream.tellg();
    stream.seekg(start);
    if (start < 0 || end < start || !stream)
        return std::nullopt;
    return uint64_t(end - start);
}

} // namespace

std::optional<ImageHeader> readPngHeader(std::istream& stream) {
    std::string signature(SIGNATURE.size(), '\0');
    if (!stream.read(signature.data(), std::streamsize(signature.size())) || signature != SIGNATURE)
        return std::nullopt;
    std::string header;
    bool transparent = false;
    // Only the heads of the chunks before the pixels are read; the rest is skipped.
    for (std::string head(HEAD_BYTES, '\0'); stream.read(head.data(), std::streamsize(head.size()));) {
        const uint32_t length = bigEndian32(head, 0);
        const std::string_view type = std::string_view(head).substr(4);
        if (header.empty()) {
            if (type != HEADER_CHUNK || length != HEADER_BYTES)
                return std::nullopt;
            header.resize(HEADER_BYTES);
            if (!stream.read(header.data(), HEADER_BYTES))
                return std::nullopt;
            stream.seekg(FRAME_BYTES - HEAD_BYTES, std::ios::cur);
            continue;
        }
        if (type == PIXELS_CHUNK || type == END_CHUNK)
            break;
        transparent = transparent || type == TRANSPARENCY_CHUNK;
        stream.seekg(std::streamoff(length) + std::streamoff(FRAME_BYTES - HEAD_BYTES), std::ios::cur);
    }
    if (header.empty())
        return std::nullopt;
    return headerOf(header, transparent);
}

std::optional<PlainPng> readPlainPng(std::istream& stream, std::string& refusal) {
    std::optional<uint64_t> left = bytesLeft(stream);
    std::string signature(SIGNATURE.size(), '\0');
    if (!left || !stream.read(signature.data(), std::streamsize(signature.size())) || signature != SIGNATURE)
        return std::nullopt;
    *left -= SIGNATURE.size();

    PlainPng png{signature, {}};
    // libpng reads what comes before the pixels ahead of decoding, and FreeImage chooses its bitmap by that.
    size_t headerData = 0;
    bool transparent = false;
    bool pixelsSeen = false;
    for (bool first = true; *left > 0; first = false) {
        if (*left < FRAME_BYTES) {
            refusal = "the file ends inside a chunk";
            return std::nullopt;
        }
        std::string head(HEAD_BYTES, '\0');
        if (!stream.read(head.data(), std::streamsize(head.size())))
            return std::nullopt;
        const uint32_t length = bigEndian32(head, 0);
        const std::string_view type = std::string_view(head).substr(4);
        if (length > MAX_CHUNK_BYTES || length > *left - FRAME_BYTES) {
            refusal = nameOf(type) + " claims " + std::to_string(length) + " bytes, more than the " +
                      std::to_string(*left - FRAME_BYTES) + " left in the file";
            return std::nullopt;
        }
        *left -= FRAME_BYTES + length;
        // The size must be known before the pixels come, and the decoder would refuse such a file anyway.
        if (first && (type != HEADER_CHUNK || length != HEADER_BYTES))
            return std::nullopt;

        // Every chunk that may not be skipped is kept, so that the decoder still refuses one that it doesn't know.
        const bool skippable = (type[0] & SKIPPABLE) != 0;
        if (skippable && std::find(PIXEL_CHUNKS.begin(), PIXEL_CHUNKS.end(), type) == PIXEL_CHUNKS.end()) {
            stream.seekg(std::streamoff(length + FRAME_BYTES - HEAD_BYTES), std::ios::cur);
            continue;
        }
        const size_t dataStart = png.file.size() + HEAD_BYTES;
        png.file += head;
        png.file.resize(png.file.size() + length + FRAME_BYTES - HEAD_BYTES);
        if (!stream.read(&png.file[dataStart], std::streamsize(length + FRAME_BYTES - HEAD_BYTES)))
            return std::nullopt;
        if (first)
            headerData = dataStart;
        transparent = transparent || (type == TRANSPARENCY_CHUNK && !pixelsSeen);
        pixelsSeen = pixelsSeen || type == PIXELS_CHUNK;
        if (type == END_CHUNK)
            break;
    }
    if (headerData == 0)
        return std::nullopt;
    png.header = headerOf(std::string_view(png.file).substr(headerData, HEADER_BYTES), transparent);
    return png;
}

} // namespace Zorvik

#include "scene/resources/Jpeg.h"

#include "core/BinaryReader.h"

#include <algorithm>
#include <istream>
#include <limits>

namespace Zorvik {
namespace {

constexpr int MARKER_PREFIX = 0xFF;
constexpr int START_OF_SCAN = 0xDA;
constexpr uint32_t BITS_PER_COMPONENT = 8;
/// A block of 8 x 8 samples keeps 64 coefficients of 16 bits.
constexpr uint32_t COEFFICIENT_BITS_PER_SAMPLE = 16;
/// Each component's sampling factors share a byte, horizontal in the high half.
constexpr uint8_t LOW_HALF = 0x0F;
/// Bytes of the frame header that precede the components, after its length.
constexpr int FRAME_START_BYTES = 6;

bool hasLength(int marker) {
    return marker > 0x01 && (marker < 0xD0 || marker > 0xD9);
}

bool startsFrame(int marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

/// Progressive frames are those of the markers C2, C6, CA and CE.
bool isProgressive(int marker) {
    constexpr int PROGRESSIVE_BITS = 0x02;
    return (marker & PROGRESSIVE_BITS) != 0 && (marker & 0x01) == 0;
}

struct Frame {
    ImageHeader header;
    uint32_t components = 0;
    bool progressive = false;
    /// The bits of coefficients that a pixel takes when the decoder keeps those of the whole image.
    uint32_t coefficientBits = 0;
};

std::optional<Frame> readFrame(BinaryReader& reader, int marker, uint16_t length) {
    uint8_t precision = 0, components = 0;
    uint16_t height = 0, width = 0;
    reader.read(&precision, 1);
    reader.readU16(&height);
    reader.readU16(&width);
    reader.read(&components, 1);

    // Subsampled components have fewer samples than the image has pixels.
    uint32_t samples = 0, maxHorizontal = 1, maxVertical = 1;
    for (uint8_t i = 0; i < components; ++i) {
        uint8_t component[3] = {};
        reader.read(component, sizeof component);
        const uint32_t horizontal = std::max(component[1] >> 4, 1);
        const uint32_t vertical = std::max(component[1] & LOW_HALF, 1);
        samples += horizontal * vertical;
        maxHorizontal = std::max(maxHorizontal, horizontal);
        maxVertical = std::max(maxVertical, vertical);
    }
    if (reader.hasError() || length < FRAME_START_BYTES + 2 + 3 * components)
        return std::nullopt;
    reader.getStream().ignore(length - 2 - FRAME_START_BYTES - 3 * components);

    const uint32_t bits = components * BITS_PER_COMPONENT;
    const uint32_t perPixel = maxHorizontal * maxVertical;
    return Frame{.header = {width, height, bits, bits},
                 .components = components,
                 .progressive = isProgressive(marker),
                 .coefficientBits = (COEFFICIENT_BITS_PER_SAMPLE * samples + perPixel - 1) / perPixel};
}

} // namespace

std::optional<ImageHeader> readJpegHeader(std::istream& stream) {
    BinaryReader reader(stream, ByteOrder::BigEndian);
    std::optional<Frame> frame;
    while (stream.ignore(std::numeric_limits<std::streamsize>::max(), MARKER_PREFIX).good()) {
        if (stream.peek() == MARKER_PREFIX)
            continue;
        const int marker = stream.get();
        uint16_t length = 0;
        if (!hasLength(marker) || !reader.readU16(&length))
            continue;
        if (startsFrame(marker) && !frame) {
            frame = readFrame(reader, marker, length);
            if (!frame)
                return std::nullopt;
            continue;
        }
        if (marker == START_OF_SCAN && frame) {
            // A file that comes in more than one scan is decoded from coefficients kept for the whole image.
            uint8_t inScan = 0;
            reader.read(&inScan, 1);
            if (frame->progressive || inScan < frame->components)
                frame->header.decodedBitsPerPixel += frame->coefficientBits;
            return frame->header;
        }
        stream.ignore(std::max(length - 2, 0));
    }
    return frame ? std::optional(frame->header) : std::nullopt;
}

} // namespace Zorvik

#include "scene/resources/Jpeg.h"

#include "core/BinaryReader.h"

#include <algorithm>
#include <istream>
#include <limits>
#include <vector>

namespace Zorvik {
namespace {

constexpr int MARKER_PREFIX = 0xFF;
constexpr int START_OF_SCAN = 0xDA;
constexpr int END_OF_IMAGE = 0xD9;
constexpr uint32_t BITS_PER_COMPONENT = 8;
/// A block of 8 x 8 samples keeps 64 coefficients of 16 bits.
constexpr uint32_t COEFFICIENT_BITS_PER_SAMPLE = 16;
constexpr uint32_t BLOCK_SIDE = 8;
constexpr uint64_t SAMPLES_PER_BLOCK = BLOCK_SIDE * BLOCK_SIDE;
/// Each component's sampling factors share a byte, horizontal in the high half.
constexpr uint8_t LOW_HALF = 0x0F;
/// Bytes of the frame header that precede the components, after its length.
constexpr int FRAME_START_BYTES = 6;
/// An arithmetic decoder spends about four times as long on a sample as a Huffman one: a refinement scan decodes a
/// decision for every coefficient that it walks, where a Huffman one skips the zeros of a run of empty blocks. And as
/// its decisions cost next to no bits, a file of a few kilobytes can ask for thousands of millions of them.
constexpr uint64_t ARITHMETIC_SAMPLE_WEIGHT = 4;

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

/// Arithmetic-coded frames are those of the markers C9 to CF.
bool isArithmetic(int marker) {
    constexpr int ARITHMETIC_BITS = 0x08;
    return (marker & ARITHMETIC_BITS) != 0;
}

uint64_t divideUp(uint64_t a, uint64_t b) {
    return (a + b - 1) / b;
}

struct Component {
    uint8_t id = 0;
    uint32_t horizontal = 1;
    uint32_t vertical = 1;
};

struct Frame {
    ImageHeader header;
    std::vector<Component> components;
    uint32_t maxHorizontal = 1;
    uint32_t maxVertical = 1;
    bool progressive = false;
    /// What one sample that a scan walks counts for.
    uint64_t sampleWeight = 1;
    /// The bits of coefficients that a pixel takes when the decoder keeps those of the whole image.
    uint32_t coefficientBits = 0;

    /// The blocks of 8 x 8 samples that a scan of these components walks. A scan of one component walks its own
    /// blocks; a scan of several walks whole units of the largest sampling factors, each holding every listed
    /// component's blocks. A component that the frame lacks is counted as the largest.
    [[nodiscard]] uint64_t blocksOf(const std::vector<uint8_t>& ids) const {
        const auto factorsOf = [&](uint8_t id) {
            const auto found = std::find_if(components.begin(), components.end(),
                                            [&](const Component& component) { return component.id == id; });
            return found != components.end() ? std::pair(found->horizontal, found->vertical)
                                             : std::pair(maxHorizontal, maxVertical);
        };
        const uint64_t width = header.width;
        const uint64_t height = header.height;
        if (ids.size() == 1) {
            const auto [horizontal, vertical] = factorsOf(ids[0]);
            return divideUp(divideUp(width * horizontal, maxHorizontal), BLOCK_SIDE) *
                   divideUp(divideUp(height * vertical, maxVertical), BLOCK_SIDE);
        }
        uint64_t blocksPerUnit = 0;
        for (const uint8_t id : ids) {
            const auto [horizontal, vertical] = factorsOf(id);
            blocksPerUnit += uint64_t{horizontal} * vertical;
        }
        return divideUp(width, BLOCK_SIDE * maxHorizontal) * divideUp(height, BLOCK_SIDE * maxVertical) * blocksPerUnit;
    }
};

std::optional<Frame> readFrame(BinaryReader& reader, int marker, uint16_t length) {
    uint8_t precision = 0, count = 0;
    uint16_t height = 0, width = 0;
    reader.read(&precision, 1);
    reader.readU16(&height);
    reader.readU16(&width);
    reader.read(&count, 1);

    Frame frame;
    // Subsampled components have fewer samples than the image has pixels.
    uint32_t samples = 0;
    for (uint8_t i = 0; i < count; ++i) {
        uint8_t fields[3] = {};
        reader.read(fields, sizeof fields);
        const Component component{fields[0], std::max(uint32_t{fields[1]} >> 4, 1u),
                                  std::max(uint32_t{fields[1]} & LOW_HALF, 1u)};
        samples += component.horizontal * component.vertical;
        frame.maxHorizontal = std::max(frame.maxHorizontal, component.horizontal);
        frame.maxVertical = std::max(frame.maxVertical, component.vertical);
        frame.components.push_back(component);
    }
    if (reader.hasError() || length < FRAME_START_BYTES + 2 + 3 * count)
        return std::nullopt;
    reader.getStream().ignore(length - 2 - FRAME_START_BYTES - 3 * count);

    const uint32_t bits = count * BITS_PER_COMPONENT;
    const uint32_t perPixel = frame.maxHorizontal * frame.maxVertical;
    frame.header = {.width = width,
                    .height = height,
                    .storedBitsPerPixel = bits,
                    .decodedBitsPerPixel = bits,
                    .uploadedBitsPerPixel = bits};
    frame.progressive = isProgressive(marker);
    frame.sampleWeight = isArithmetic(marker) ? ARITHMETIC_SAMPLE_WEIGHT : 1;
    frame.coefficientBits = (COEFFICIENT_BITS_PER_SAMPLE * samples + perPixel - 1) / perPixel;
    return frame;
}

/// Reads the components of a scan header and skips the rest of it. Nothing if the header is cut short.
std::optional<std::vector<uint8_t>> readScan(BinaryReader& reader, uint16_t length) {
    uint8_t count = 0;
    reader.read(&count, 1);
    std::vector<uint8_t> ids;
    for (uint8_t i = 0; i < count; ++i) {
        uint8_t fields[2] = {};
        reader.read(fields, sizeof fields);
        ids.push_back(fields[0]);
    }
    if (reader.hasError() || length < 3 + 2 * count)
        return std::nullopt;
    reader.getStream().ignore(length - 3 - 2 * count);
    return ids;
}

} // namespace

std::optional<ImageHeader> readJpegHeader(std::istream& stream) {
    // A device such as /dev/zero tells no size, and would be searched for markers for ever.
    const std::istream::pos_type start = stream.tellg();
    stream.seekg(0, std::ios::end);
    const std::istream::pos_type end = stream.tellg();
    stream.seekg(start);
    if (start < 0 || end <= start || !stream)
        return std::nullopt;

    BinaryReader reader(stream, ByteOrder::BigEndian);
    std::optional<Frame> frame;
    // Markers can't occur inside the coded data, where every byte FF is followed by 00.
    while (stream.ignore(std::numeric_limits<std::streamsize>::max(), MARKER_PREFIX).good()) {
        if (stream.peek() == MARKER_PREFIX)
            continue;
        const int marker = stream.get();
        if (marker == END_OF_IMAGE && frame)
            break;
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
            const std::optional<std::vector<uint8_t>> ids = readScan(reader, length);
            if (!ids)
                break;
            ImageHeader& header = frame->header;
            // A file that comes in more than one scan is decoded from coefficients kept for the whole image.
            if (header.passes == 0 && (frame->progressive || ids->size() < frame->components.size()))
                header.scratchBitsPerPixel = frame->coefficientBits;
            ++header.passes;
            // Saturates, so that no number of scans can wrap the sum round to a small one.
            const uint64_t samples = frame->blocksOf(*ids) * SAMPLES_PER_BLOCK * frame->sampleWeight;
            header.visitedSamples =
                std::min(header.visitedSamples, std::numeric_limits<uint64_t>::max() - samples) + samples;
            continue;
        }
        stream.ignore(std::max(length - 2, 0));
    }
    return frame ? std::optional(frame->header) : std::nullopt;
}

} // namespace Zorvik

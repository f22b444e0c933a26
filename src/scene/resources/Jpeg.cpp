#include "scene/resources/Jpeg.h"

#include "core/BinaryReader.h"

#include <algorithm>
#include <istream>
#include <limits>

namespace Zorvik {

std::optional<ImageHeader> readJpegHeader(std::istream& stream) {
    constexpr int MARKER_PREFIX = 0xFF;
    constexpr uint32_t BITS_PER_COMPONENT = 8;
    const auto hasLength = [](int marker) { return marker > 0x01 && (marker < 0xD0 || marker > 0xD9); };
    const auto startsFrame = [](int marker) {
        return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    };

    BinaryReader reader(stream, ByteOrder::BigEndian);
    while (stream.ignore(std::numeric_limits<std::streamsize>::max(), MARKER_PREFIX).good()) {
        if (stream.peek() == MARKER_PREFIX)
            continue;
        const int marker = stream.get();
        uint16_t length = 0;
        if (!hasLength(marker) || !reader.readU16(&length))
            continue;
        if (startsFrame(marker)) {
            uint8_t precision = 0, components = 0;
            uint16_t height = 0, width = 0;
            reader.read(&precision, 1);
            reader.readU16(&height);
            reader.readU16(&width);
            reader.read(&components, 1);
            const uint32_t bits = components * BITS_PER_COMPONENT;
            return ImageHeader{width, height, bits, bits};
        }
        stream.ignore(std::max(length - 2, 0));
    }
    return std::nullopt;
}

} // namespace Zorvik

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace Zorvik::Network {

using ByteView = std::span<const uint8_t>;

[[nodiscard]] inline ByteView asBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

/// Fields packed without gaps, each from its most significant bit down. A stream is either written or read.
/// A read that finds too few bits left fails, and leaves its result alone.
class BitStream {
public:
    /// An empty stream to write to.
    BitStream() = default;
    /// A stream to read from. It doesn't copy the bytes.
    explicit BitStream(ByteView bytes) : input(bytes) {}

    /// The low `count` bits of `value`, up to 64.
    void writeBits(uint64_t value, uint32_t count);
    void writeBool(bool value) { writeBits(value, 1); }
    void writeFloat(float value);
    /// Pads with zero bits up to a byte boundary first.
    void writeAlignedBytes(ByteView bytes);

    /// The last byte is padded with zero bits.
    [[nodiscard]] ByteView written() const { return output; }

    [[nodiscard]] bool readBits(uint64_t& value, uint32_t count);
    [[nodiscard]] bool readBool(bool& value);
    [[nodiscard]] bool readFloat(float& value);
    /// Skips to a byte boundary first. `bytes` becomes a view of the stream's own.
    [[nodiscard]] bool readAlignedBytes(ByteView& bytes, size_t count);

    /// What is left to read, from the next byte boundary.
    [[nodiscard]] ByteView remainingBytes() const { return input.subspan((position + 7) / 8); }

private:
    std::vector<uint8_t> output;
    ByteView input;
    /// In bits.
    size_t position = 0;
};

} // namespace Zorvik::Network

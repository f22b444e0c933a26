/*
 * Packs numbers into bytes bit by bit and takes them out again in the same order. One `position`,
 * counted in bits, marks where the next field starts, in `output` for writing and in `input` for
 * reading.
 */
#include "network/BitStream.h"

#include <algorithm>
#include <bit>

namespace Zorvik::Network {

namespace {

// `count` must stay below 32 for the shift; the callers pass at most 8.
constexpr uint32_t lowBits(uint64_t value, uint32_t count) {
    return static_cast<uint32_t>(value) & ((1U << count) - 1);
}

} // namespace

void BitStream::writeBits(uint64_t value, uint32_t count) {
    // New bytes start as zeros, which the `|=` below relies on.
    output.resize((position + count + 7) / 8);
    while (count > 0) {
        const uint32_t room = 8 - position % 8;
        const uint32_t taken = std::min(count, room);
        count -= taken;
        // Five bits 10110 at position 6 put 10 into the last two bits of this byte, then 110 into
        // the top three of the next.
        output[position / 8] |= static_cast<uint8_t>(lowBits(value >> count, taken) << (room - taken));
        position += taken;
    }
}

void BitStream::writeFloat(float value) {
    writeBits(std::bit_cast<uint32_t>(value), 32);
}

void BitStream::writeAlignedBytes(ByteView bytes) {
    output.insert(output.end(), bytes.begin(), bytes.end());
    position = output.size() * 8;
}

bool BitStream::readBits(uint64_t& value, uint32_t count) {
    // Checked before anything moves, so a failed read leaves `position` alone too.
    if (position + count > input.size() * 8)
        return false;
    value = 0;
    while (count > 0) {
        const uint32_t left = 8 - position % 8;
        const uint32_t taken = std::min(count, left);
        value = value << taken | lowBits(input[position / 8] >> (left - taken), taken);
        count -= taken;
        position += taken;
    }
    return true;
}

bool BitStream::readBool(bool& value) {
    uint64_t bit = 0;
    if (!readBits(bit, 1))
        return false;
    value = bit != 0;
    return true;
}

bool BitStream::readFloat(float& value) {
    uint64_t bits = 0;
    if (!readBits(bits, 32))
        return false;
    value = std::bit_cast<float>(static_cast<uint32_t>(bits));
    return true;
}

bool BitStream::readAlignedBytes(ByteView& bytes, size_t count) {
    const ByteView rest = remainingBytes();
    if (count > rest.size())
        return false;
    bytes = rest.first(count);
    // With 10 bytes of input and position 11, `rest` holds 8; taking 3 moves to byte 5, bit 40.
    position = (input.size() - rest.size() + count) * 8;
    return true;
}

} // namespace Zorvik::Network

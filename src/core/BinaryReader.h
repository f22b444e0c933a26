#pragma once

#include "core/String.h"

#include <iosfwd>

namespace Zorvik {

enum class ByteOrder : uint8_t { LittleEndian, BigEndian };

/// Reads a binary stream, which it doesn't own. The first failure sticks and refuses all later reads, so a loader
/// can make a run of reads and test once. Nothing is logged.
class BinaryReader {
public:
    enum class Origin { Begin, End, Current };

    explicit BinaryReader(std::istream& stream, ByteOrder fileOrder = ByteOrder::LittleEndian)
        : stream(&stream), fileOrder(fileOrder) {}

    bool read(void* buffer, size_t byteCount);

    /// These read `count` values of 2 or 4 bytes into host order. Floats are read with `readU32`.
    bool readU16(void* values, size_t count = 1) { return readValues(values, count, sizeof(uint16_t)); }
    bool readU32(void* values, size_t count = 1) { return readValues(values, count, sizeof(uint32_t)); }

    /// Stores at most `size - 1` characters and a terminator. Returns how many it took from the stream, the delimiter
    /// included. Neither heeds nor sets the error.
    uint32_t readLine(char* buffer, uint32_t size, char delimiter = '\n');

    /// Offsets only go forward. It is tried even when the error is set.
    bool seek(uint32_t offset, Origin origin);

    [[nodiscard]] std::istream& getStream() const { return *stream; }
    [[nodiscard]] bool hasError() const { return error; }
    [[nodiscard]] const String& getErrorText() const { return errorText; }

private:
    bool readValues(void* values, size_t count, size_t valueSize);
    bool fail(const char* reason);

    std::istream* stream;
    ByteOrder fileOrder;
    bool error = false;
    String errorText = "No Error";
};

} // namespace Zorvik

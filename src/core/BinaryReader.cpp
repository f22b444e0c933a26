#include "core/BinaryReader.h"

#include <algorithm>
#include <bit>
#include <istream>

namespace Zorvik {

namespace {

constexpr ByteOrder HOST_ORDER =
    std::endian::native == std::endian::little ? ByteOrder::LittleEndian : ByteOrder::BigEndian;

} // namespace

bool BinaryReader::read(void* buffer, size_t byteCount) {
    if (error)
        return false;
    stream->read(static_cast<char*>(buffer), static_cast<std::streamsize>(byteCount));
    if (stream->eof())
        return fail("Read beyond End of File");
    if (stream->fail())
        return fail("Unknown error while reading from stream");
    return true;
}

bool BinaryReader::readValues(void* values, size_t count, size_t valueSize) {
    if (!read(values, count * valueSize))
        return false;
    if (fileOrder != HOST_ORDER)
        for (auto* value = static_cast<char*>(values); count-- > 0; value += valueSize)
            std::reverse(value, value + valueSize);
    return true;
}

uint32_t BinaryReader::readLine(char* buffer, uint32_t size, char delimiter) {
    return static_cast<uint32_t>(stream->getline(buffer, size, delimiter).gcount());
}

bool BinaryReader::seek(uint32_t offset, Origin origin) {
    const auto from = origin == Origin::Begin ? std::ios::beg : origin == Origin::End ? std::ios::end : std::ios::cur;
    return stream->seekg(offset, from) || fail("Could not jump to specified position");
}

bool BinaryReader::fail(const char* reason) {
    error = true;
    errorText = reason;
    return false;
}

} // namespace Zorvik

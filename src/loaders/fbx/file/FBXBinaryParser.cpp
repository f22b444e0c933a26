/*
 * Reads a binary FBX file into a tree of records whose texts and arrays are views into the file's
 * bytes, which must therefore outlive the document. One position moves through the file, and a
 * limit, narrowed to the record being read, bounds what can be taken. The header has to be read
 * first, since it settles the byte order and the width of the offsets. Deflated arrays are checked
 * for a plausible size but stay packed. A fault throws an `ImportError` that names the byte.
 */
#include "loaders/fbx/file/FBXRecord.h"
#include "loaders/fbx/imported/ImportedScene.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace Zorvik {
namespace {

static_assert(std::endian::native == std::endian::little, "Numbers of little-endian files are copied as they are");

constexpr std::string_view SIGNATURE = "Kaydara FBX Binary";
/// Zero when the numbers, offsets and array elements that follow are little-endian; the version comes next.
constexpr size_t BYTE_ORDER_OFFSET = 22;
constexpr uint32_t FIRST_VERSION_WITH_WIDE_OFFSETS = 7500;

/// The most that deflating can shrink data by.
constexpr uint64_t MAX_DEFLATE_RATIO = 1032;

class BinaryParser {
public:
    explicit BinaryParser(std::string_view file) : file(file), limit(file.size()) {}

    FBXDocument parse() {
        take(BYTE_ORDER_OFFSET);
        // Has to precede the version, the first number whose bytes may need swapping.
        bigEndian = read<uint8_t>() != 0;
        FBXDocument document{.version = read<uint32_t>(), .root = {}};
        checkFBXVersion(document.version);
        wideOffsets = document.version >= FIRST_VERSION_WITH_WIDE_OFFSETS;
        while (readRecord(document.root, 0)) {
        }
        return document;
    }

private:
    [[noreturn]] void fail(const char* problem) const {
        throw ImportError(concat(problem, " at byte ", uint64_t{position}));
    }

    std::string_view take(uint64_t size) {
        // The position never passes the limit, so the subtraction can't wrap, whereas adding a
        // huge size to the position could.
        if (size > limit - position)
            fail(limit == file.size() ? "The file is cut short" : "A value runs past the end of its record");
        position += size;
        return file.substr(position - size, size);
    }

    template <class T>
    T read() {
        return readFBXNumber<T>(take(sizeof(T)).data(), bigEndian);
    }

    uint64_t readOffset() { return wideOffsets ? read<uint64_t>() : read<uint32_t>(); }

    /// False at the empty record that closes a list.
    bool readRecord(FBXRecord& parent, uint32_t depth) {
        const uint64_t end = readOffset();
        const uint64_t valueCount = readOffset();
        readOffset(); // The size of the values, which their types tell as well.
        const std::string_view name = take(read<uint8_t>());
        // Tested after the name, so that the whole empty record is consumed: 3 * 4 + 1 = 13 bytes,
        // or 3 * 8 + 1 = 25 with wide offsets.
        if (end == 0)
            return false;
        // The end counts from the start of the file. It may neither lie behind what was read nor
        // pass the enclosing record, so nested limits only shrink.
        if (end < position || end > limit)
            fail("A record has a bad length");
        if (depth == FBXRecord::MAX_DEPTH)
            fail("The records are nested too deeply");

        const size_t outerLimit = std::exchange(limit, end);
        FBXRecord& record = parent.children.emplace_back();
        record.name = name;
        // A value takes at least the byte of its type, so a false count can't reserve more places
        // than the record has bytes left.
        record.values.reserve(std::min(valueCount, end - position));
        for (uint64_t i = 0; i < valueCount; ++i)
            record.values.push_back(readValue());
        while (position < end && readRecord(record, depth + 1)) {
        }
        // Skips what may follow the empty record that closed the children.
        position = end;
        limit = outerLimit;
        return true;
    }

    FBXValue readValue() {
        using enum FBXValue::Type;
        switch (const char type = read<char>()) {
        case 'C': return {.type = Integer, .elementType = 'C', .integer = read<uint8_t>()};
        case 'B':
        case 'Z': return {.type = Integer, .integer = read<uint8_t>()};
        case 'Y': return {.type = Integer, .integer = read<int16_t>()};
        case 'I': return {.type = Integer, .integer = read<int32_t>()};
        case 'L': return {.type = Integer, .integer = read<int64_t>()};
        case 'F': return {.type = Real, .real = read<float>()};
        case 'D': return {.type = Real, .real = read<double>()};
        case 'R':
        case 'S': return {.type = Text, .bytes = take(read<uint32_t>())};
        default: return readArray(type);
        }
    }

    FBXValue readArray(char elementType) {
        const uint64_t elementSize = FBXValue::elementSize(elementType);
        if (elementSize == 0)
            fail("A value is of an unknown type");
        const auto count = read<uint32_t>();
        const auto encoding = read<uint32_t>();
        const std::string_view bytes = take(read<uint32_t>());
        if (encoding > 1)
            fail("An array has an unknown encoding");
        const bool deflated = encoding == 1;
        // For 100 doubles, a raw array must have exactly 800 bytes, while a deflated one needs at
        // least 1, as 1 * 1032 >= 800. The products can't overflow, being 64-bit with factors that
        // were read as 32-bit numbers.
        if (deflated ? count * elementSize > bytes.size() * MAX_DEFLATE_RATIO : count * elementSize != bytes.size())
            fail("An array has a bad length");
        return {.type = deflated ? FBXValue::Type::DeflatedArray : FBXValue::Type::RawArray,
                .elementType = elementType,
                .bigEndian = bigEndian,
                .count = count,
                .bytes = bytes};
    }

    std::string_view file;
    size_t position = 0;
    size_t limit; ///< The end of the record that is being read.
    bool wideOffsets = false;
    bool bigEndian = false;
};

} // namespace

bool isBinaryFBX(std::string_view file) {
    return file.starts_with(SIGNATURE);
}

FBXDocument parseBinaryFBX(std::string_view file) {
    return BinaryParser(file).parse();
}

} // namespace Zorvik

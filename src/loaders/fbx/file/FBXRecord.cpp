/*
 * Decodes the values of a record into numbers, texts and arrays when they are asked for.
 * FBXRecord::array picks a path by how the data is stored: separate values, text, raw bytes or
 * deflated bytes. The first two go through numberOf and the others through appendAs, but they meet
 * in convert, which fits each number into the type asked for. A missing value reads as 0 or empty,
 * whereas a damaged array or one of the wrong length throws an ImportError.
 */
#include "loaders/fbx/file/FBXRecord.h"

#include "loaders/fbx/LoadBudget.h"
#include "loaders/fbx/imported/ImportedScene.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace Zorvik {
namespace {

/// A number that an integer type can't hold becomes the nearest one that it can.
template <class To, class From>
To convert(From value) {
    using Limits = std::numeric_limits<To>;
    if constexpr (std::is_floating_point_v<To>) {
        return static_cast<To>(value);
    } else if constexpr (std::is_integral_v<From>) {
        // The integers read here all fit into int64_t, so the limits can be compared there. As an
        // int32_t, 5000000000 becomes 2147483647.
        return static_cast<To>(std::clamp<int64_t>(value, Limits::min(), Limits::max()));
    } else {
        // Must be >= and not >. The largest int64_t rounds up to 2 to the power of 63 as a double,
        // and casting that very number back would be undefined.
        if (value >= static_cast<From>(Limits::max()))
            return Limits::max();
        // A NaN fails both comparisons and becomes the smallest number.
        return value > static_cast<From>(Limits::min()) ? static_cast<To>(value) : Limits::min();
    }
}

// Whatever isn't a real goes by its integer field, which is 0 in a text made by fromToken.
template <class T>
T numberOf(const FBXValue& value) {
    return value.type == FBXValue::Type::Real ? convert<T>(value.real) : convert<T>(value.integer);
}

// Bytes at the end that don't fill an element are passed over: ten bytes of int32_t give two
// elements.
template <class Stored, class T>
void appendAs(std::string_view bytes, bool bigEndian, std::vector<T>& out) {
    for (size_t at = 0; at + sizeof(Stored) <= bytes.size(); at += sizeof(Stored))
        out.push_back(convert<T>(readFBXNumber<Stored>(bytes.data() + at, bigEndian)));
}

template <class T>
void appendBinary(const FBXValue& array, std::string_view bytes, std::vector<T>& out) {
    switch (array.elementType) {
    case 'f': return appendAs<float>(bytes, array.bigEndian, out);
    case 'd': return appendAs<double>(bytes, array.bigEndian, out);
    case 'i': return appendAs<int32_t>(bytes, array.bigEndian, out);
    case 'l': return appendAs<int64_t>(bytes, array.bigEndian, out);
    // Single bytes, with the letters 'b' and 'c', are read as unsigned, from 0 to 255.
    default: return appendAs<uint8_t>(bytes, array.bigEndian, out);
    }
}

// Inflates an array piece by piece, so that its decompressed bytes are not held in memory beside
// the elements made from them. It can't be copied, since two copies would free the same zlib state
// twice.
class Inflater {
public:
    explicit Inflater(std::string_view deflated) {
        stream.next_in = reinterpret_cast<const Bytef*>(deflated.data());
        stream.avail_in = static_cast<uInt>(deflated.size());
        // A failure isn't reported here but kept in the status, on which the first nextPiece
        // throws.
        status = inflateInit(&stream);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    ~Inflater() { inflateEnd(&stream); }

    /// Only the last piece is short, so no piece ends within an element. Empty after the last.
    std::string_view nextPiece() {
        if (status == Z_STREAM_END)
            return {};
        stream.next_out = reinterpret_cast<Bytef*>(piece);
        stream.avail_out = sizeof piece;
        // One call of inflate may fill just part of the piece, so it is repeated until the piece
        // is full or the status changes. Input that stops too early ends the loop with
        // Z_BUF_ERROR, which throws below.
        while (status == Z_OK && stream.avail_out > 0)
            status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            throw ImportError("A compressed array is damaged");
        return {piece, sizeof piece - stream.avail_out};
    }

private:
    z_stream stream{};
    int status;
    // The size is a multiple of 8, the largest element, which keeps elements whole within a piece.
    // The next call overwrites it, so a piece must be used up before then.
    char piece[32768];
};

/// False, with no more than `array.count` elements taken, if the data goes on beyond them: the elements have room for
/// that many, and one piece more would make them move to twice the room.
template <class T>
bool appendDeflated(const FBXValue& array, std::vector<T>& out) {
    Inflater inflater(array.bytes);
    const size_t elementSize = FBXValue::elementSize(array.elementType);
    for (std::string_view piece; !(piece = inflater.nextPiece()).empty();) {
        // The bytes that the missing elements still take. For 10000 floats it is 40000 at first,
        // and 7232 after a full piece has given 8192 of them. It relies on the vector being empty
        // at the start.
        const size_t room = (array.count - out.size()) * elementSize;
        appendBinary(array, piece.substr(0, room), out);
        if (piece.size() > room)
            return false;
    }
    return true;
}

// The cast matters where char is signed: bytes above 127 would be negative there and count as
// white space.
bool isSeparator(char c) {
    return c == ',' || static_cast<uint8_t>(c) <= ' ';
}

/// Moves past commas, white space and comments, which run from a semicolon to the end of the line.
size_t skipSeparators(std::string_view text, size_t at) {
    while (at < text.size()) {
        // Stops at the line break and not behind it; the next round skips that as white space. A
        // comment without one runs to the end of the text.
        if (text[at] == ';')
            at = std::min(text.find('\n', at), text.size());
        else if (isSeparator(text[at]))
            ++at;
        else
            break;
    }
    return at;
}

template <class T>
void appendText(std::string_view text, std::vector<T>& out) {
    // Separators in a row count as one, so "1,,2" gives two elements and not three.
    for (size_t at = 0; (at = skipSeparators(text, at)) < text.size();) {
        size_t end = at;
        while (end < text.size() && !isSeparator(text[end]) && text[end] != ';')
            ++end;
        const FBXValue element = FBXValue::fromToken(text.substr(at, end - at));
        if (element.type == FBXValue::Type::Text)
            throw ImportError("An array holds something that is not a number");
        out.push_back(numberOf<T>(element));
        at = end;
    }
}

template <class T>
void appendNumbers(const std::vector<FBXValue>& values, std::vector<T>& out) {
    // The first value being a number doesn't settle the others, so each is checked.
    for (const FBXValue& value : values) {
        if (value.type != FBXValue::Type::Integer && value.type != FBXValue::Type::Real)
            throw ImportError("An array holds something that is not a number");
        out.push_back(numberOf<T>(value));
    }
}

} // namespace

size_t FBXValue::elementSize(char elementType) {
    switch (elementType) {
    case 'b':
    case 'c': return 1;
    case 'f':
    case 'i': return 4;
    case 'd':
    case 'l': return 8;
    default: return 0;
    }
}

FBXValue FBXValue::fromToken(std::string_view token) {
    // std::from_chars doesn't take a leading plus, so it is skipped.
    const char* first = token.data() + token.starts_with('+');
    const char* last = token.data() + token.size();
    int64_t integer = 0;
    // The integer must use up the whole token. "1e5" stops at the "e", and 9223372036854775808 is
    // out of range, so both go on to be read as reals.
    if (const auto [end, error] = std::from_chars(first, last, integer); end == last && error == std::errc())
        return {.type = Type::Integer, .integer = integer};

    // Numbers out of range read as 0, and so do those like "-1.#IND", which some exporters print for a NaN.
    double real = 0.0;
    const char* end = std::from_chars(first, last, real).ptr;
    if (end != first && (end == last || *end == '#'))
        return {.type = Type::Real, .real = end == last ? real : 0.0};
    return {.type = Type::Text, .bytes = token};
}

const FBXRecord* FBXRecord::find(std::string_view childName) const {
    for (const FBXRecord& child : children)
        if (child.name == childName)
            return &child;
    return nullptr;
}

const FBXRecord& FBXRecord::operator[](std::string_view childName) const {
    // Shared by all failed lookups and alive until the program ends. This lets callers chain a
    // lookup with text() or array() without testing for null.
    static const FBXRecord missing;
    const FBXRecord* child = find(childName);
    return child ? *child : missing;
}

// A real loses its fraction, so 2.7 reads as 2.
int64_t FBXRecord::integer(size_t index) const {
    return index < values.size() ? numberOf<int64_t>(values[index]) : 0;
}

double FBXRecord::real(size_t index) const {
    return index < values.size() ? numberOf<double>(values[index]) : 0.0;
}

// The type is checked because arrays keep their stored form in the same bytes.
std::string_view FBXRecord::text(size_t index) const {
    return index < values.size() && values[index].type == FBXValue::Type::Text ? values[index].bytes : "";
}

// The first value decides how the record is read. A record without values, and so also a missing
// one, gives an empty array.
template <class T>
std::vector<T> FBXRecord::array() const {
    std::vector<T> elements;
    if (values.empty())
        return elements;
    const FBXValue& value = values.front();
    if (value.type == FBXValue::Type::Integer || value.type == FBXValue::Type::Real) {
        appendNumbers(values, elements);
        return elements;
    }
    // A deflated array may hold a thousand times its stored size, and its elements may be widened eightfold.
    if (LoadBudget* load = LoadBudget::current())
        load->takeBytes(uint64_t{value.count} * sizeof(T));
    elements.reserve(value.count);
    // Only a deflated array needs this: decoding stops at the declared count, so the comparison of
    // sizes below wouldn't show that there was more.
    bool holdsItsCount = true;
    switch (value.type) {
    case FBXValue::Type::TextArray: appendText(value.bytes, elements); break;
    case FBXValue::Type::RawArray: appendBinary(value, value.bytes, elements); break;
    case FBXValue::Type::DeflatedArray: holdsItsCount = appendDeflated(value, elements); break;
    default: throw ImportError(concat(name, " is not an array"));
    }
    if (!holdsItsCount || elements.size() != value.count)
        throw ImportError(concat("The array ", name, " is not as long as it says"));
    return elements;
}

// The template's body is in this source file, so other files can link only to the types listed
// here. A further type needs a line of its own.
template std::vector<float> FBXRecord::array() const;
template std::vector<double> FBXRecord::array() const;
template std::vector<int32_t> FBXRecord::array() const;
template std::vector<int64_t> FBXRecord::array() const;

void checkFBXVersion(int64_t version) {
    constexpr int64_t FIRST = 6000;
    constexpr int64_t LAST = 7999;
    if (version < FIRST || version > LAST)
        throw ImportError(concat("FBX version ", version, " is not supported; export the file as FBX 6 or 7"));
}

} // namespace Zorvik

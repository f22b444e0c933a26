/*
 * Keeps text in one heap buffer, tracked by its length, the capacity asked for and the bytes
 * really allocated, which may be more. Growth goes through `reserveBytes`, which leaves the string
 * as it was when it fails; the callers then set the length, the capacity and the terminating zero
 * together. Numbers are written into a small local buffer first and then assigned. A search that
 * fails returns the length, and changes of case touch ASCII letters only.
 */
#include "core/String.h"

#include "core/Log.h"
#include "core/Memory.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <ostream>
#include <utility>

namespace Zorvik {

namespace {

// The capacities count the terminator: "-2147483648" needs 12 bytes and "false" needs 6.
constexpr uint32_t INTEGER_CAPACITY = 13;
constexpr uint32_t BOOL_CAPACITY = 6;
constexpr uint32_t TIME_CAPACITY = 64;
constexpr int FLOAT_DIGITS = 6;

/// The text of a number, which no locale affects.
class Digits {
public:
    template <class Number, class... Format>
    explicit Digits(Number value, Format... format)
        : length(std::to_chars(text, text + sizeof text, value, format...).ptr - text) {}
    operator std::string_view() const { return {text, length}; }

private:
    // The longest texts are the 20 characters of the smallest `int64_t` and the 13 of a six-digit
    // double such as -1.23457e-308. No terminator is written, so the length is kept.
    char text[32];
    size_t length;
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

char lowerCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char upperCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

/// `text` points at the exponent's sign.
float applyExponent(float value, const char* text) {
    // Far more steps than lie between the smallest float and the largest.
    constexpr uint32_t MAX_EXPONENT = 1000;
    const float factor = *text == '+' ? 10.0f : 0.1f;
    uint32_t exponent = 0;
    // The cap is applied after each digit, so a long row of digits can't overflow the exponent.
    // With no digits it stays 0 and the value is unchanged.
    for (++text; isDigit(*text); ++text)
        exponent = std::min(exponent * 10 + static_cast<uint32_t>(*text - '0'), MAX_EXPONENT);
    // Stops early once more steps can't change the value. 1.5 with "+3" becomes 15, 150 and then
    // 1500.
    for (; exponent > 0 && value != 0.0f && !std::isinf(value); --exponent)
        value *= factor;
    return value;
}

uint32_t positionOr(size_t position, uint32_t notFound) {
    return position == std::string_view::npos ? notFound : static_cast<uint32_t>(position);
}

} // namespace

String::String(const char* text) : String(text, text ? std::strlen(text) : 0) {}

String::String(const char* text, size_t count) {
    assign({text, count}, count + 1);
}

String::String(std::string_view a, std::string_view b, std::string_view c, std::string_view d, std::string_view e) {
    // Reserves space for all five parts at once, so that appending the others needs no further
    // allocation.
    assign(a, a.size() + b.size() + c.size() + d.size() + e.size() + 1);
    for (std::string_view part : {b, c, d, e})
        if (!part.empty())
            *this += part;
}

String::String(int64_t value) : String(Digits(value)) {}

String::String(uint64_t value) : String(Digits(value)) {}

// The base is built afresh, because the references to the other string don't count for this one.
String::String(const String& other) : zRefBase() {
    *this = other;
}

String::~String() {
    engineFree(buffer);
}

String& String::operator=(const String& other) {
    if (this == &other)
        return *this;
    // A source without a capacity has no text to copy, so this string gives up its buffer too.
    // Otherwise the copy takes on the source's capacity as well as its text.
    if (other.room == 0)
        setCapacity(0);
    else
        assign(other, other.room);
    return *this;
}

String& String::operator=(String&& other) noexcept {
    // The temporary leaves with the old buffer and frees it.
    String(std::move(other)).swap(*this);
    return *this;
}

String& String::operator=(const char* text) {
    const std::string_view source = text ? text : "";
    assign(source, source.size() + 1);
    return *this;
}

// The reference count in the base stays where it is, since handles point at the object and not at
// its text.
void String::swap(String& other) noexcept {
    std::swap(buffer, other.buffer);
    std::swap(used, other.used);
    std::swap(room, other.room);
    std::swap(allocated, other.allocated);
}

bool String::reserveBytes(size_t bytes) {
    if (bytes <= allocated)
        return true;
    if (bytes > UINT32_MAX)
        return false;
    // Doubling keeps repeated appends cheap. From 16 bytes, a need of 20 gives 32 and a need of
    // 100 gives exactly 100; the upper bound keeps the size within `uint32_t`.
    const size_t size = std::clamp<size_t>(size_t{allocated} * 2, bytes, UINT32_MAX);
    auto* block = static_cast<char*>(engineRealloc(buffer, allocated, size));
    if (!block)
        return false;
    buffer = block;
    allocated = static_cast<uint32_t>(size);
    return true;
}

// `newCapacity` must be greater than the length of the text, to leave a byte for the terminator.
// The text may overlap the buffer, hence `memmove`.
void String::assign(std::string_view text, size_t newCapacity) {
    // Text from this string's own buffer already fits, so the buffer doesn't move under it.
    if (!reserveBytes(newCapacity))
        return;
    if (!text.empty())
        std::memmove(buffer, text.data(), text.size());
    used = static_cast<uint32_t>(text.size());
    room = static_cast<uint32_t>(newCapacity);
    buffer[used] = '\0';
}

String& String::growAndAppend(std::string_view text) {
    // Text below the buffer wraps round to a huge offset, so one comparison tests both ends. The
    // offset is taken before the buffer can move, and own text is then found again at the same
    // offset in the new buffer.
    const uintptr_t offset = reinterpret_cast<uintptr_t>(text.data()) - reinterpret_cast<uintptr_t>(buffer);
    const bool isOwnText = offset < used;
    if (!reserveBytes(size_t{used} + text.size() + 1))
        return *this;
    if (!text.empty())
        return *this += isOwnText ? std::string_view(buffer + offset, text.size()) : text;
    // Even empty text leaves a terminated buffer behind, so a string that had none gets a capacity
    // of 1.
    room = std::max(room, used + 1);
    buffer[used] = '\0';
    return *this;
}

// `bytes` includes the terminator, and text that no longer fits is cut: a capacity of 4 turns
// "hello" into "hel". 0 frees the buffer.
bool String::setCapacity(uint32_t bytes) {
    if (bytes == 0) {
        String().swap(*this);
        return true;
    }
    if (bytes < room) {
        auto* block = static_cast<char*>(engineRealloc(buffer, allocated, bytes));
        if (!block)
            return false;
        buffer = block;
        allocated = bytes;
    } else if (!reserveBytes(bytes)) {
        return false;
    }
    room = bytes;
    used = std::min(used, bytes - 1);
    buffer[used] = '\0';
    return true;
}

bool String::setLength(uint32_t length) {
    if (length == used)
        return true;
    // `UINT32_MAX` is refused because adding 1 would wrap to 0, and that would free the buffer
    // instead of growing it.
    if (length >= room && (length == UINT32_MAX || !setCapacity(length + 1)))
        return false;
    // Added characters are zeros that count towards the length, though C functions stop at the
    // first of them.
    if (length > used)
        std::memset(buffer + used, 0, length - used);
    used = length;
    buffer[used] = '\0';
    return true;
}

void String::fromInt(int32_t value) {
    assign(Digits(value), std::max(room, INTEGER_CAPACITY));
}

void String::fromUint(uint32_t value) {
    assign(Digits(value), std::max(room, INTEGER_CAPACITY));
}

// Writes six significant digits, with an exponent where that is shorter: 0.5 gives "0.5" and
// 1234567 gives "1.23457e+06".
void String::fromFloat(double value) {
    *this = String(Digits(value, std::chars_format::general, FLOAT_DIGITS));
}

void String::fromBool(bool value) {
    assign(value ? "true" : "false", BOOL_CAPACITY);
}

String String::fromTime(const String& format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[TIME_CAPACITY];
    // `strftime` returns 0 when the result doesn't fit, which leaves this string empty. The format
    // may be this string itself, as it has been read before the buffer changes.
    assign({text, std::strftime(text, sizeof text, format.c_str(), &local)}, TIME_CAPACITY);
    return *this;
}

int32_t String::toInt() const {
    // Parsing in 64 bits lets the upper half of the unsigned range through: "4294967295" gives -1,
    // which has the same bits.
    return static_cast<int32_t>(std::strtoll(c_str(), nullptr, 10));
}

// Parsed by hand so that the decimal point is a dot in every locale. Reading stops at the first
// character that doesn't fit, and text without a number gives 0. "-2.5e+1" goes through 2, 2.5 and
// 25 to -25.
float String::toFloat() const {
    const char* text = c_str();
    text += std::strspn(text, " \t\n\r");
    const bool negative = *text == '-';
    if (negative || *text == '+')
        ++text;

    float value = 0.0f;
    for (; isDigit(*text); ++text)
        value = value * 10.0f + static_cast<float>(*text - '0');
    if (*text == '.') {
        float scale = 1.0f;
        for (++text; isDigit(*text); ++text) {
            scale *= 0.1f;
            value += static_cast<float>(*text - '0') * scale;
        }
    }
    // The exponent needs a sign, which `fromFloat` writes: "1e+5" gives 100000 but "1e5" gives 1.
    if (upperCase(text[0]) == 'E' && (text[1] == '+' || text[1] == '-'))
        value = applyExponent(value, text + 1);
    return negative ? -value : value;
}

bool String::toBool() const {
    return compare("true", false) == 0;
}

uint32_t String::findFirst(char character, uint32_t start) const {
    return positionOr(view().find(character, start), used);
}

uint32_t String::findFirst(std::string_view text, uint32_t start) const {
    // Empty text counts as not found, whereas `string_view` would find it at `start`.
    return text.empty() ? used : positionOr(view().find(text, start), used);
}

uint32_t String::findLast(char character, uint32_t start) const {
    return positionOr(view().rfind(character, start), used);
}

uint32_t String::findLast(std::string_view text, uint32_t start) const {
    // The whole match must lie at or before `start`: in "abcabc", "abc" from 4 is found at 0, not
    // 3. Widening `start` first keeps the largest value from wrapping to 0.
    return text.empty() ? used : positionOr(view().substr(0, size_t{start} + 1).rfind(text), used);
}

String String::subString(uint32_t pos, uint32_t count) const {
    // A position right at the end is also refused, so an empty string has no valid one. A count
    // that runs past the end is cut.
    if (pos >= used) {
        logError("String::subString: pos out of bounds!");
        return {};
    }
    return view().substr(pos, count);
}

void String::removeAll(char character) {
    setLength(static_cast<uint32_t>(std::remove(buffer, buffer + used, character) - buffer));
}

void String::replaceAll(char from, char to) {
    std::replace(buffer, buffer + used, from, to);
}

void String::toLowerCase() {
    std::transform(buffer, buffer + used, buffer, lowerCase);
}

void String::toUpperCase() {
    std::transform(buffer, buffer + used, buffer, upperCase);
}

String String::getLowerCase() const {
    String copy = *this;
    copy.toLowerCase();
    return copy;
}

String String::getUpperCase() const {
    String copy = *this;
    copy.toUpperCase();
    return copy;
}

int String::compare(std::string_view other, bool caseSensitive) const {
    const size_t common = std::min<size_t>(used, other.size());
    for (size_t i = 0; i < common; ++i) {
        // Bytes compare as signed on every platform, so those from 0x80 up come before ASCII.
        // Without case, letters count as capitals and so come before "_".
        const auto mine = static_cast<int8_t>(caseSensitive ? buffer[i] : upperCase(buffer[i]));
        const auto theirs = static_cast<int8_t>(caseSensitive ? other[i] : upperCase(other[i]));
        if (mine != theirs)
            return mine - theirs;
    }
    // When one text begins with the other, the shorter comes first: lengths 3 and 5 give -2.
    return static_cast<int>(used - other.size());
}

// Multiplies by 31 and adds each signed byte, wrapping at 64 bits: "ab" gives 97 * 31 + 98 = 3105.
// Case matters, so texts that are equal only without case hash differently as a rule.
uint64_t String::hash() const {
    uint64_t result = 0;
    for (char character : *this)
        result = result * 31 + static_cast<uint64_t>(static_cast<int8_t>(character));
    return result;
}

std::ostream& operator<<(std::ostream& stream, const String& text) {
    return stream << text.view();
}

} // namespace Zorvik

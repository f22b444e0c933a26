#pragma once

#include "core/zRefBase.h"

#include <compare>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <string_view>
#include <type_traits>

namespace Zorvik {

/// A `String`, a C string, a `std::string` or a `std::string_view`.
template <class T>
concept TextLike = std::is_convertible_v<const T&, std::string_view> && !std::is_null_pointer_v<T>;

/// The engine's text type: bytes with a length, always followed by a NUL. Searches answer `length()` for "not found".
class String : public zRefBase {
public:
    /// As the start of a backward search, or the count of a sub-string: up to the end.
    static constexpr uint32_t TO_END = UINT32_MAX;

    String() = default;
    /// Null gives an empty string.
    String(const char* text);
    String(const char* text, size_t count);
    template <TextLike T>
    requires std::is_class_v<T> &&(!std::is_base_of_v<String, T>)String(const T& text)
        : String(std::string_view(text), {}) {}

    /// The parts in order.
    String(std::string_view a, std::string_view b, std::string_view c = {}, std::string_view d = {},
           std::string_view e = {});

    explicit String(char character) : String(&character, 1) {}
    explicit String(int32_t value) { fromInt(value); }
    explicit String(uint32_t value) { fromUint(value); }
    explicit String(int64_t value);
    explicit String(uint64_t value);
    explicit String(float value) { fromFloat(value); }
    explicit String(double value) { fromFloat(value); }
    explicit String(bool value) { fromBool(value); }

    String(const String& other);
    String(String&& other) noexcept { swap(other); }
    ~String() override;

    String& operator=(const String& other);
    String& operator=(String&& other) noexcept;
    String& operator=(const char* text);

    /// The text may be this string, or part of it.
    String& operator+=(std::string_view text) {
        const size_t needed = size_t{used} + text.size() + 1;
        if (needed > allocated || text.empty()) [[unlikely]]
            return growAndAppend(text);
        char* end = buffer + used;
        used = static_cast<uint32_t>(needed - 1);
        room = room > used ? room : used + 1;
        end[text.size()] = '\0';
        std::memcpy(end, text.data(), text.size());
        return *this;
    }

    /// A NUL is not appended.
    String& operator+=(char character) {
        if (character == '\0' || (room - used < 2 && !setCapacity(used + CHARACTER_GROWTH))) [[unlikely]]
            return *this;
        char* end = buffer + used++;
        end[0] = character;
        end[1] = '\0';
        return *this;
    }

    [[nodiscard]] uint32_t length() const { return used; }
    [[nodiscard]] bool isEmpty() const { return used == 0; }
    /// In bytes, the terminator included.
    [[nodiscard]] uint32_t capacity() const { return room; }

    /// Cuts the text to fit; 0 frees the buffer. False, with nothing changed, when memory has run out.
    bool setCapacity(uint32_t bytes);
    /// New characters are NULs. False, with nothing changed, when memory has run out.
    bool setLength(uint32_t length);

    /// Never null.
    [[nodiscard]] const char* c_str() const { return buffer ? buffer : ""; }
    /// Null while the capacity is 0.
    [[nodiscard]] char* data() { return buffer; }
    [[nodiscard]] std::string_view view() const { return {c_str(), used}; }
    operator std::string_view() const { return view(); }

    /// Unchecked.
    char& operator[](uint32_t index) { return buffer[index]; }
    char operator[](uint32_t index) const { return c_str()[index]; }
    [[nodiscard]] const char* begin() const { return buffer; }
    [[nodiscard]] const char* end() const { return buffer + used; }

    void fromInt(int32_t value);
    void fromUint(uint32_t value);
    /// Six significant digits, as in "1.5" and "1e+08".
    void fromFloat(double value);
    void fromBool(bool value);
    /// Becomes the local time in a `strftime` format, or empty if that takes over 63 characters. Returns a copy.
    String fromTime(const String& format);

    /// Text that is no number gives 0.
    [[nodiscard]] int32_t toInt() const;
    [[nodiscard]] uint32_t toUint() const { return static_cast<uint32_t>(toInt()); }
    /// An exponent counts only with a sign: "2e+5" is 200000, but "2e5" is 2.
    [[nodiscard]] float toFloat() const;
    /// True only for "true", in any case.
    [[nodiscard]] bool toBool() const;

    [[nodiscard]] uint32_t findFirst(char character, uint32_t start = 0) const;
    /// An empty text is never found.
    [[nodiscard]] uint32_t findFirst(std::string_view text, uint32_t start = 0) const;
    [[nodiscard]] uint32_t findLast(char character, uint32_t start = TO_END) const;
    /// Where the last occurrence begins that ends at or before `start`.
    [[nodiscard]] uint32_t findLast(std::string_view text, uint32_t start = TO_END) const;

    /// A position at or past the end logs an error and gives an empty string.
    [[nodiscard]] String subString(uint32_t pos, uint32_t count = TO_END) const;
    void removeAll(char character);
    void replaceAll(char from, char to);
    void toLowerCase();
    void toUpperCase();
    [[nodiscard]] String getLowerCase() const;
    [[nodiscard]] String getUpperCase() const;

    /// The difference of the first characters that differ, taken as signed, or else that of the lengths.
    [[nodiscard]] int compare(std::string_view other, bool caseSensitive = true) const;
    [[nodiscard]] uint64_t hash() const;

    bool operator==(const String& other) const { return view() == other.view(); }
    template <TextLike T>
    bool operator==(const T& other) const {
        return view() == std::string_view(other);
    }
    std::strong_ordering operator<=>(const String& other) const { return compare(other) <=> 0; }

    void swap(String& other) noexcept;

private:
    static constexpr uint32_t CHARACTER_GROWTH = 25;

    bool reserveBytes(size_t bytes);
    void assign(std::string_view text, size_t newCapacity);
    String& growAndAppend(std::string_view text);

    char* buffer = nullptr;
    uint32_t used = 0;
    uint32_t room = 0;
    /// The size of the block. It runs ahead of a growing capacity, so that most appends don't reallocate.
    uint32_t allocated = 0;
};

/// Joins texts, characters and numbers: `concat("Line ", line, ": ", message)`.
template <class... Parts>
[[nodiscard]] String concat(const Parts&... parts) {
    String result;
    const auto append = [&result]<class Part>(const Part& part) {
        if constexpr (TextLike<Part>)
            result += std::string_view(part);
        else
            result += String(part);
    };
    (append(parts), ...);
    return result;
}

template <class A, class B>
requires(std::same_as<A, String> && (TextLike<B> || std::is_arithmetic_v<B>)) ||
    (TextLike<A> && std::same_as<B, String>) [[nodiscard]] String operator+(const A& left, const B& right) {
    if constexpr (TextLike<B>)
        return String(std::string_view(left), std::string_view(right));
    else
        return String(left, String(right));
}

std::ostream& operator<<(std::ostream& stream, const String& text);

} // namespace Zorvik

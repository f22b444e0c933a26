#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The syntax of FBX files, text and binary: a tree of named records, each with a list of values. Records refer into
// the file's bytes, which must outlive them. Whatever is malformed throws an `ImportError`.

namespace Zorvik {

struct FBXValue {
    enum class Type : uint8_t { Integer, Real, Text, TextArray, RawArray, DeflatedArray };

    /// The bytes of an element of a binary array, by its letter; 0 if there is no such array.
    [[nodiscard]] static size_t elementSize(char elementType);

    /// An integer if the token is one, else a real, else a text.
    [[nodiscard]] static FBXValue fromToken(std::string_view token);

    Type type = Type::Integer;
    /// Of an array, by its letter. A binary file's characters are integers with the letter 'C' here.
    char elementType = 0;
    bool bigEndian = false; ///< Of a binary array's elements.
    uint32_t count = 0;     ///< Of an array's elements. No more than `bytes` could hold.
    int64_t integer = 0;
    double real = 0.0;
    /// A text, or an array as it is stored. Arrays are decoded only when they are asked for.
    std::string_view bytes = {};
};

struct FBXRecord {
    /// Deeper nesting is refused.
    static constexpr uint32_t MAX_DEPTH = 64;

    /// The first child of that name, or null.
    [[nodiscard]] const FBXRecord* find(std::string_view childName) const;
    /// The same, but an empty record in place of null.
    [[nodiscard]] const FBXRecord& operator[](std::string_view childName) const;

    // Numbers convert into each other. A value that is missing or of another kind reads as 0 or empty.
    [[nodiscard]] int64_t integer(size_t index = 0) const;
    [[nodiscard]] double real(size_t index = 0) const;
    [[nodiscard]] std::string_view text(size_t index = 0) const;

    /// Decodes the record's array into `float`, `double`, `int32_t` or `int64_t`. Values that are all numbers count as
    /// an array too, as older files write them.
    template <class T>
    [[nodiscard]] std::vector<T> array() const;

    std::string_view name;
    std::vector<FBXValue> values;
    std::vector<FBXRecord> children;
};

/// A number as a binary file stores it, in either byte order, from `sizeof(T)` bytes at `bytes`.
template <class T>
[[nodiscard]] T readFBXNumber(const char* bytes, bool bigEndian) {
    char ordered[sizeof(T)];
    if (bigEndian)
        std::reverse_copy(bytes, bytes + sizeof(T), ordered);
    else
        std::copy_n(bytes, sizeof(T), ordered);
    T value;
    std::memcpy(&value, ordered, sizeof value);
    return value;
}

struct FBXDocument {
    /// The first version whose objects have ids and are connected by them.
    static constexpr int64_t FIRST_VERSION_7 = 7000;

    int64_t version = FIRST_VERSION_7; ///< Such as 6100 or 7400. A text file may not say.
    FBXRecord root;                    ///< Unnamed. Its children are the file's sections.
    /// The texts of a text file that escape a character, as they read. Records refer into them too.
    std::vector<std::unique_ptr<std::string>> unescapedTexts = {};
};

/// Throws unless the version is one whose records this reader understands: 6000 to 7999.
void checkFBXVersion(int64_t version);

[[nodiscard]] bool isBinaryFBX(std::string_view file);
[[nodiscard]] bool isTextFBX(std::string_view file);

[[nodiscard]] FBXDocument parseBinaryFBX(std::string_view file);
[[nodiscard]] FBXDocument parseTextFBX(std::string_view file);

} // namespace Zorvik

#include "loaders/fbx/file/FBXRecord.h"
#include "loaders/fbx/imported/ImportedScene.h"

#include <algorithm>
#include <array>

namespace Zorvik {
namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr const char* CUT_SHORT = "The file is cut short";

/// Older files write arrays as plain lists of values. A list of numbers as long as this is kept as one array, which
/// is decoded only when it is asked for; shorter ones, like times and scales, stay values of their own.
constexpr uint32_t MIN_FOLDED_LIST = 32;

bool isSpace(char c) {
    return static_cast<uint8_t>(c) <= ' ';
}

bool endsWord(char c) {
    return isSpace(c) || c == ',' || c == ':' || c == ';' || c == '{' || c == '}' || c == '"';
}

/// What a character may be in a list of numbers. A digit may also start one, and a letter go on with it.
enum class Kind : uint8_t { Separator, Comment, Digit, Letter, Other };

constexpr std::array<Kind, 256> KINDS = [] {
    std::array<Kind, 256> kinds{};
    for (size_t c = 0; c < kinds.size(); ++c) {
        const bool isLetter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '#';
        const bool isDigit = (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
        kinds[c] = c <= ' ' || c == ',' ? Kind::Separator
                   : c == ';'           ? Kind::Comment
                   : isDigit            ? Kind::Digit
                   : isLetter           ? Kind::Letter
                                        : Kind::Other;
    }
    return kinds;
}();

bool startsNumber(std::string_view word) {
    const char first = word.front();
    return (first >= '0' && first <= '9') || first == '-' || first == '+' || first == '.';
}

/// A record is `Name: value, value { children }`. Lines mean nothing, except that they end the comments.
class TextParser {
public:
    explicit TextParser(std::string_view file)
        : file(file), position(file.starts_with(BYTE_ORDER_MARK) ? BYTE_ORDER_MARK.size() : 0) {}

    bool startsWithRecord() {
        const char first = peek();
        return first >= 'A' && first <= 'Z' && !readWord().empty() && accept(':');
    }

    FBXDocument parse() {
        while (peek() != END)
            readRecord(document.root, 0);
        if (const FBXRecord* version = document.root["FBXHeaderExtension"].find("FBXVersion"))
            document.version = version->integer();
        checkFBXVersion(document.version);
        return std::move(document);
    }

private:
    /// A NUL in the file counts as a space, so `peek` never gives one otherwise.
    static constexpr char END = '\0';

    [[noreturn]] void fail(const char* problem) const {
        const int64_t line = 1 + std::count(file.begin(), file.begin() + position, '\n');
        throw ImportError(concat(position == file.size() ? CUT_SHORT : problem, " in line ", line));
    }

    /// Moves on to the next character that is neither a space nor in a comment.
    char peek() {
        while (position < file.size()) {
            if (file[position] == ';')
                position = std::min(file.find('\n', position), file.size());
            else if (isSpace(file[position]))
                ++position;
            else
                return file[position];
        }
        return END;
    }

    bool accept(char wanted) {
        const bool found = peek() == wanted;
        position += found;
        return found;
    }

    std::string_view readWord() {
        peek();
        const size_t start = position;
        while (position < file.size() && !endsWord(file[position]))
            ++position;
        return file.substr(start, position - start);
    }

    /// Also moves past the closing character.
    std::string_view readUpTo(char closing) {
        const size_t start = position;
        position = std::min(file.find(closing, start), file.size());
        if (position == file.size())
            fail(CUT_SHORT);
        return file.substr(start, position++ - start);
    }

    /// The same, but a closing character in a comment doesn't count.
    std::string_view readUpToOutsideComments(char closing) {
        const size_t start = position;
        while (position < file.size() && file[position] != closing)
            position = file[position] == ';' ? std::min(file.find('\n', position), file.size()) : position + 1;
        if (position == file.size())
            fail(CUT_SHORT);
        return file.substr(start, position++ - start);
    }

    /// A text file writes a `"` within a text as "&quot;", where a binary file has the character itself.
    std::string_view unescape(std::string_view text) {
        constexpr std::string_view QUOTE = "&quot;";
        if (text.find(QUOTE) == std::string_view::npos)
            return text;
        std::string& unescaped = *document.unescapedTexts.emplace_back(std::make_unique<std::string>());
        for (size_t at = 0; at < text.size();) {
            const bool isQuote = text.substr(at).starts_with(QUOTE);
            unescaped += isQuote ? '"' : text[at];
            at += isQuote ? QUOTE.size() : 1;
        }
        return unescaped;
    }

    void readRecord(FBXRecord& parent, uint32_t depth) {
        if (depth == FBXRecord::MAX_DEPTH)
            fail("The records are nested too deeply");
        FBXRecord& record = parent.children.emplace_back();
        record.name = readWord();
        if (record.name.empty() || !accept(':'))
            fail("Expected the name of a record");
        while (readValue(record)) {
        }
        if (accept('{'))
            while (!accept('}'))
                readRecord(record, depth + 1);
    }

    bool readValue(FBXRecord& record) {
        while (accept(',')) {
        }
        if (accept('"')) {
            record.values.push_back({.type = FBXValue::Type::Text, .bytes = unescape(readUpTo('"'))});
            return true;
        }
        if (accept('*')) {
            record.values.push_back(readArray());
            return true;
        }
        const size_t start = position;
        const std::string_view word = readWord();
        if (word.empty() || peek() == ':') {
            position = start;
            return false;
        }
        if (record.values.empty() && startsNumber(word) && readList(record, word))
            return true;
        record.values.push_back(FBXValue::fromToken(word));
        return true;
    }

    /// Reads the rest of a long list of numbers, of which `first` was the first, as one array. Reads nothing unless
    /// the record's values are all numbers, or bare words such as the letters among an FBX 6 file's keys; a word
    /// followed by a colon is the next record's name. Lists hold most of a file, so this looks at each character only
    /// once.
    bool readList(FBXRecord& record, std::string_view first) {
        size_t at = position;
        size_t end = position;
        uint64_t count = 1;
        bool inToken = false;
        // Where the last word began, and where the list ended before it.
        size_t wordStart = file.npos;
        size_t endBeforeWord = end;
        for (; at < file.size(); ++at) {
            const Kind kind = KINDS[static_cast<uint8_t>(file[at])];
            if (kind == Kind::Separator) {
                inToken = false;
            } else if (kind == Kind::Comment) {
                at = std::min(file.find('\n', at), file.size() - 1);
                inToken = false;
            } else if (kind == Kind::Digit || kind == Kind::Letter) {
                if (!inToken) {
                    ++count;
                    const bool isWord = kind == Kind::Letter;
                    wordStart = isWord ? at : file.npos;
                    endBeforeWord = end;
                }
                inToken = true;
                end = at + 1;
            } else if (inToken && wordStart != file.npos && !endsWord(file[at])) {
                end = at + 1; // Such as the underscore of a name.
            } else {
                break;
            }
        }
        if (at < file.size() && file[at] == ':' && wordStart != file.npos) {
            at = wordStart;
            end = endBeforeWord;
            --count;
        }
        if (!endsRecord(at) || count < MIN_FOLDED_LIST || count > UINT32_MAX)
            return false;
        const auto begin = static_cast<size_t>(first.data() - file.data());
        record.values.push_back({.type = FBXValue::Type::TextArray,
                                 .count = static_cast<uint32_t>(count),
                                 .bytes = file.substr(begin, end - begin)});
        position = end;
        return true;
    }

    /// Whether the values of a record end at `at`, where the next record or the record's children begin, or the file
    /// ends.
    bool endsRecord(size_t at) {
        if (at == file.size() || file[at] == '{' || file[at] == '}')
            return true;
        const size_t resume = position;
        position = at;
        const bool isName = !readWord().empty() && peek() == ':';
        position = resume;
        return isName;
    }

    /// `*3 { a: 1,2,3 }`, after the star.
    FBXValue readArray() {
        const FBXValue count = FBXValue::fromToken(readWord());
        if (count.type != FBXValue::Type::Integer || !accept('{'))
            fail("Expected an array");
        if (peek() != '}' && (readWord() != "a" || !accept(':')))
            fail("Expected the elements of an array");
        const std::string_view elements = readUpToOutsideComments('}');
        if (static_cast<uint64_t>(count.integer) > std::min<uint64_t>(elements.size(), UINT32_MAX))
            fail("An array has a bad length");
        return {.type = FBXValue::Type::TextArray, .count = static_cast<uint32_t>(count.integer), .bytes = elements};
    }

    std::string_view file;
    size_t position;
    FBXDocument document;
};

} // namespace

bool isTextFBX(std::string_view file) {
    return TextParser(file).startsWithRecord();
}

FBXDocument parseTextFBX(std::string_view file) {
    return TextParser(file).parse();
}

} // namespace Zorvik

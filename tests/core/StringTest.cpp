/*
 * Pins down the text, the buffer size and the edge cases of String. Construction and growth go
 * through expectString, which checks the capacity along with the content, so a change in how
 * buffers are sized fails here even if the text is right. The other cases compare results of
 * parsing, searching, editing and comparing with literals.
 */
#include "core/String.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Zorvik::Test {
namespace {

// The capacity includes the terminator: "abc" needs 4. A default string has 0 and still gives a
// valid empty c_str().
void expectString(const String& string, const char* text, uint32_t capacity) {
    EXPECT_EQ(string, text);
    EXPECT_STREQ(string.c_str(), text);
    EXPECT_EQ(string.capacity(), capacity) << text;
}

TEST(String, Construction) {
    expectString(String(), "", 0);
    expectString(String("abcdef", 3), "abc", 4);
    expectString(String(String(), String()), "", 1);
    expectString(String("a", "bc", "", "d", "e"), "abcde", 6);
    // Integers get 13 bytes whatever their length, and booleans 6, while floats are sized to their
    // text.
    expectString(String(INT32_MIN), "-2147483648", 13);
    expectString(String(UINT32_MAX), "4294967295", 13);
    expectString(String(1.5f), "1.5", 4);
    expectString(String(1e8f), "1e+08", 6);
    expectString(String(1.0f / 3), "0.333333", 9);
    expectString(String(true), "true", 6);
    EXPECT_EQ("line " + String("no") + '.' + 7, concat("line no", '.', size_t{7}));
}

TEST(String, GrowthAndCutting) {
    String text;
    // Appending a character grows the buffer to the new length plus 24, so 1 gives 25 and 3 gives
    // 27. Appending a string grows it just enough: "ababc" takes 6.
    text += 'a';
    expectString(text, "a", 25);
    text += '\0';
    expectString(text, "a", 25);
    text = "ab";
    text += 'c';
    expectString(text, "abc", 27);

    const String copy = text;
    expectString(copy, "abc", 27);
    // Three bytes hold two characters and the terminator, so the text is cut to "ab".
    text.setCapacity(3);
    expectString(text, "ab", 3);
    text += copy;
    expectString(text, "ababc", 6);
    text.setLength(0);
    expectString(text, "", 6);
    text.setLength(7);
    EXPECT_EQ(text, std::string(7, '\0'));
    // With its terminator this length would need 2^32 bytes, which a 32-bit capacity can't
    // express.
    EXPECT_FALSE(text.setLength(UINT32_MAX));
    text = String();
    expectString(text, "", 0);
}

TEST(String, MayBeItsOwnArgument) {
    String text = "abc";
    std::string twin = "abc";
    for (int i = 0; i < 8; ++i) {
        // The source is the buffer that growing replaces, so it must be read before it is freed.
        // The assignment from the string's own tail below has the same need.
        text += text;
        twin += twin;
    }
    EXPECT_EQ(text, twin);
    text = text.c_str() + text.length() - 2;
    expectString(text, "bc", 3);
}

TEST(String, Parsing) {
    // An exponent counts only with a sign, so "2e5" is 2. Huge exponents must not wrap: 4294967296
    // is 2^32 and would become 0 in 32 bits, giving 1 instead of infinity.
    const std::pair<const char*, float> cases[] = {
        {"  -1.5e+2", -150.0f}, {"2e5", 2.0f}, {"1e+010", 1e10f},       {"\t+.25E-1x", 0.025f},
        {"abc", 0.0f},          {"", 0.0f},    {"1e-4000000000", 0.0f}, {"1e+4294967296", INFINITY},
    };
    for (const auto& [text, value] : cases)
        EXPECT_FLOAT_EQ(String(text).toFloat(), value) << text;

    EXPECT_EQ(String(" -12.9").toInt(), -12);
    EXPECT_EQ(String().toInt(), 0);
    EXPECT_EQ(String("4294967295").toUint(), UINT32_MAX);
    EXPECT_TRUE(String("TRUE").toBool());
    EXPECT_FALSE(String("true ").toBool());
}

TEST(String, SearchesAnswerTheLengthWhenNothingIsFound) {
    const String text = "abcabd";
    EXPECT_EQ(text.findFirst('a', 1), 3u);
    EXPECT_EQ(text.findFirst('a', 9), 6u);
    EXPECT_EQ(text.findFirst("abd"), 3u);
    EXPECT_EQ(text.findFirst(""), 6u);
    EXPECT_EQ(text.findLast('b', 3), 1u);
    EXPECT_EQ(text.findLast("ab"), 3u);
    // The position limits the last character of a match: "ab" at 3 ends at 4, so a limit of 3
    // falls back to the match at 0.
    EXPECT_EQ(text.findLast("ab", 4), 3u);
    EXPECT_EQ(text.findLast("ab", 3), 0u);
    EXPECT_EQ(text.findLast("ab", 0), 6u);
    EXPECT_EQ(String().findLast('x'), 0u);
}

TEST(String, Editing) {
    const LogCapture log;
    String text = "a-B-c";
    EXPECT_EQ(text.subString(2, 99), "B-c");
    EXPECT_EQ(text.subString(5, 1), "");
    EXPECT_EQ(log.errors(), LogCapture::Lines{"String::subString: pos out of bounds!"});
    EXPECT_EQ(text.getUpperCase(), "A-B-C");
    EXPECT_EQ(text.getLowerCase(), "a-b-c");
    text.replaceAll('-', '+');
    text.removeAll('B');
    expectString(text, "a++c", 6);
    EXPECT_EQ(text.fromTime("%%"), "%");
    EXPECT_EQ(text.fromTime(std::string(64, 'x')), "");
}

TEST(String, BytesCompareAndHashAsSigned) {
    EXPECT_LT(String("\xE9"), String("a"));
    EXPECT_EQ(String("abc").compare("ABE", false), -2);
    // Letters are folded to upper case: '_' is 95 and 'A' 65, whereas against 'a', 97, the result
    // would be negative.
    EXPECT_GT(String("_").compare("a", false), 0);
    // With a common beginning the difference in length decides: 1 - 3.
    EXPECT_EQ(String("a").compare("abc", true), -2);
    // The byte 0xFF counts as -1.
    EXPECT_EQ(String("a\xFF").hash(), 97u * 31 - 1);
    EXPECT_NE(String("a\0b", 3), "a");
}

} // namespace
} // namespace Zorvik::Test

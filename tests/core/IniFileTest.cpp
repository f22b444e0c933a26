/*
 * Writes small texts to a temporary file and loads them into one IniFile per test, where each load
 * adds to what earlier ones left.
 */
#include "core/IniFile.h"

#include "support/Files.h"

#include <gtest/gtest.h>

namespace Zorvik::Test {
namespace {

struct IniFileTest : testing::Test {
    bool load(const std::string& text) { return ini.load(dir.write("test.ini", text)); }

    // The marker tells a missing key from one with blank text.
    String textOf(const char* section, const char* key) const {
        const zIniParam* param = ini.get(section, key);
        return param ? param->text : "(absent)";
    }

    TempDir dir;
    IniFile ini;
};

TEST_F(IniFileTest, ReadsSectionsAndKeys) {
    // The first = splits a line and later ones belong to the value; a leading ; does not make a
    // comment, and the second `on` replaces the first.
    ASSERT_TRUE(load("a = 1\n\n[Empty]\r\n[S]\nb=2.5\n; no value\n;c = x=\ty  z \r\nblank=  \n[ T ]\non=no\non=TRUE"));
    EXPECT_EQ(textOf("", "a"), "1");
    EXPECT_FALSE(ini.get("", "a")->boolValue);
    EXPECT_EQ(ini.get("S", "b")->intValue, 2);
    EXPECT_EQ(ini.get("S", "b")->floatValue, 2.5f);
    EXPECT_EQ(textOf("S", ";c"), "x=y  z");
    EXPECT_EQ(textOf("S", "blank"), "");
    EXPECT_EQ(textOf("s", "b"), "(absent)");
    EXPECT_TRUE(ini.get(" T ", "on")->boolValue);
    EXPECT_FALSE(ini.hasSection("Empty"));

    ASSERT_TRUE(load("a=2\n"));
    EXPECT_EQ(textOf("", "a"), "2");
    EXPECT_TRUE(ini.hasSection("S"));
}

TEST_F(IniFileTest, FailuresKeepTheEarlierLines) {
    EXPECT_FALSE(ini.load(dir.path("missing.ini")));
    EXPECT_EQ(ini.getErrorText(), "IniFile: Error opening ini file!\n");

    // The space after ] makes the line malformed, but `a` was stored before it.
    EXPECT_FALSE(load("a=1\n[S] \nb=2"));
    EXPECT_EQ(ini.getErrorText(), "IniFile: IniFile is malformatted. Missing closing ']' after section begin '['\n");
    EXPECT_EQ(textOf("", "a"), "1");

    // 511 characters is the longest line that fits, with or without a line break after it.
    EXPECT_TRUE(load(std::string(511, 'x') + "\n" + std::string(511, 'x')));
    EXPECT_FALSE(load(std::string(512, 'x')));
    EXPECT_EQ(ini.getErrorText(), "IniFile: Error while reading line. Make sure lines do not exceed 512 characters.");
}

} // namespace
} // namespace Zorvik::Test

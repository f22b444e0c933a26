#include "core/Path.h"

#include "support/Files.h"

#include <gtest/gtest.h>

#include <fstream>

namespace Zorvik::Test {
namespace {

TEST(Path, Parts) {
    EXPECT_EQ(getFileExtension("a.tar.gz"), "gz");
    EXPECT_EQ(getFileExtension("a.b/c"), "b/c");
    EXPECT_EQ(getFileExtension("a."), "");
    EXPECT_EQ(getFileExtension("file"), "");
    EXPECT_EQ(getDirectory(toForwardSlashes("a\\b\\c.png")), "a/b/");
    EXPECT_EQ(getDirectory("file"), "");
}

TEST(Path, AssetsAreFoundWhateverTheirSlashesAndCase) {
    TempDir dir;
    dir.write("Maps/Wall.png", "mixed");
    dir.write("Maps/wall.png", "lower");
    dir.write("maps/Floor.png", "floor");
    const std::pair<const char*, const char*> cases[] = {
        {"Maps\\wall.png", "lower"},
        {"MAPS/wall.png", "lower"},
        {"Maps/WALL.PNG", "mixed"},
        {"Maps/floor.png", "floor"},
        {"MAPS//../maps/./FLOOR.png", "floor"},
        {"Maps", ""},
        {"MAPS/", ""},
        {"Maps/door.png", ""},
        {"Maps/wall.png/x", ""},
    };
    for (const auto& [name, expected] : cases) {
        std::string content;
        openAsset(dir.path(name)) >> content;
        EXPECT_EQ(content, expected) << name;
        EXPECT_EQ(fileExists(dir.path(name)), !content.empty()) << name;
    }
    EXPECT_FALSE(fileExists(""));
}

} // namespace
} // namespace Zorvik::Test

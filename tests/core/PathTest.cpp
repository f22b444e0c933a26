#include "core/Path.h"

#include "support/Files.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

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
        // A folder has one spelling: Maps is there, so maps is not looked in.
        {"Maps/floor.png", ""},
        {"MAPS//../maps/./FLOOR.png", "floor"},
        {"Maps", ""},
        {"MAPS/", ""},
        {"Maps/door.png", ""},
        {"Maps/wall.png/x", ""},
    };
    for (const auto& [name, expected] : cases) {
        std::string content;
        AssetStream(dir.path(name)) >> content;
        EXPECT_EQ(content, expected) << name;
        EXPECT_EQ(fileExists(dir.path(name)), !content.empty()) << name;
    }
    EXPECT_FALSE(fileExists(""));
}

std::string contentOf(const std::string& path) {
    std::string content;
    AssetStream(path) >> content;
    return content;
}

// Two links of a folder to itself, which every spelling of a long name could go through: looking for a file that isn't
// there used to read the folder for each of the 2^22 of them.
TEST(Path, ANameIsLookedUpOnceWhateverItsSpellings) {
    TempDir dir;
    dir.write("links/Maps/wall.png", "wall");
    std::filesystem::create_directory_symlink(".", dir.path("links/a"));
    std::filesystem::create_directory_symlink(".", dir.path("links/A"));
    std::string deep = "links/";
    for (int i = 0; i < 22; ++i)
        deep += i % 2 ? "A/" : "a/";
    EXPECT_EQ(contentOf(dir.path("links/A/a/MAPS/WALL.png")), "wall");
    EXPECT_EQ(contentOf(dir.path("LINKS/a/A/maps/Wall.PNG")), "wall");
    EXPECT_EQ(resolveAssetPath(dir.path(deep + "maps/missing.png")), "");
    EXPECT_EQ(resolveAssetPath(dir.path(deep + "b/c/d/missing.png")), "");
}

// A folder that is read to match a name ignoring case is read once while the listings last, and they read no more than
// their entries allow: past them, names are found only as they are spelt.
TEST(Path, ListingsAreBounded) {
    TempDir dir;
    for (int i = 0; i < 20; ++i)
        dir.write("maps/" + std::to_string(i) + ".png", "x");
    dir.write("maps/Wall.png", "wall");
    dir.write("other/Floor.png", "floor");
    LogCapture log;
    {
        // The test's folder, maps and all but one of other's, each with . and ..
        const DirectoryListings listings("level.fbx", 4 + 23 + 2);
        EXPECT_EQ(contentOf(dir.path("MAPS/wall.png")), "wall");
        // Read already: a file made since isn't seen by another spelling, but is by its own.
        dir.write("maps/Door.png", "door");
        EXPECT_EQ(contentOf(dir.path("maps/door.png")), "");
        EXPECT_EQ(contentOf(dir.path("maps/Door.png")), "door");
        EXPECT_TRUE(log.isEmpty());
        EXPECT_EQ(contentOf(dir.path("other/floor.png")), "");
        EXPECT_EQ(contentOf(dir.path("other/FLOOR.png")), "");
        EXPECT_EQ(contentOf(dir.path("other/Floor.png")), "floor");
    }
    EXPECT_EQ(log.count("level.fbx: the directories where its names are looked for ignoring letter case hold more "
                        "entries than may be read"),
              1);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(contentOf(dir.path("other/floor.png")), "floor");
}

// What isn't a regular file is refused, by a link too, with the name that it was asked by, and without waiting for a
// writer: a FIFO used to hold the engine for ever.
TEST(Path, OnlyRegularFilesAreRead) {
    TempDir dir;
    const std::string wall = dir.write("wall.png", "wall");
    makeFifo(dir.path("pipe.png"));
    makeSocket(dir.path("socket.wav"));
    std::filesystem::create_symlink("/dev/zero", dir.path("zero.png"));
    std::filesystem::create_symlink(wall, dir.path("link.png"));
    std::filesystem::create_symlink(dir.path("pipe.png"), dir.path("PipeLink.png"));

    LogCapture log;
    EXPECT_EQ(contentOf(dir.path("link.png")), "wall");
    EXPECT_TRUE(log.isEmpty());
    for (const char* name : {"pipe.png", "PIPE.png", "socket.wav", "zero.png", "pipelink.png"}) {
        log.clear();
        AssetStream stream(dir.path(name));
        EXPECT_FALSE(stream.isOpen()) << name;
        EXPECT_FALSE(stream) << name;
        EXPECT_EQ(log.count(dir.path(name) + " is not a regular file"), 1) << name;
    }
    EXPECT_FALSE(fileExists(dir.path("pipe.png")));
    for (const int flags : {O_RDONLY, O_WRONLY | O_CREAT | O_TRUNC, O_WRONLY | O_APPEND})
        for (const char* name : {"pipe.png", "zero.png", "socket.wav"}) {
            errno = 0;
            EXPECT_EQ(openRegularFile(dir.path(name).c_str(), flags).get(), -1) << name;
            EXPECT_EQ(errno, EINVAL) << name;
        }
    EXPECT_GE(openRegularFile(dir.path("new.txt").c_str(), O_WRONLY | O_CREAT).get(), 0);
    EXPECT_GE(openRegularFile(dir.path("link.png").c_str(), O_RDONLY).get(), 0);
}

} // namespace
} // namespace Zorvik::Test

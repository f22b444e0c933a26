#include "support/A3DSFiles.h"
#include "support/EngineLoad.h"
#include "support/Files.h"
#include "support/MD5Files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>

// Files that a script or a model names and that are no regular file, and names that make finding their file costly,
// each asked for from a script by the real executable in an engine of its own: each ends within the 10 s of a load,
// refused or loaded, and what is refused is logged.

namespace Zorvik::Test {
namespace {

using namespace std::chrono;

// Everything is slower under a sanitizer.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr milliseconds MOST_LOAD_TIME{30000};
#else
constexpr milliseconds MOST_LOAD_TIME{10000};
#endif
/// Past the most, so that an engine that hangs is seen to.
constexpr seconds TIME_LIMIT{40};

void expectEnded(const EngineLoad& load) {
    EXPECT_EQ(load.linesWith("outcome: "), 1u) << load.output;
    EXPECT_LT(load.time, MOST_LOAD_TIME);
}

std::string quoted(const std::string& path) {
    return "\"" + path + "\"";
}

/// A model whose one material names each of `textures`, as they stand.
std::string modelNaming(const std::vector<std::string>& textures) {
    std::string maps;
    for (const std::string& texture : textures)
        maps += A3DS::textureMap(texture);
    return A3DS::file(A3DS::material("skin", maps));
}

struct Refusal {
    const char* name;
    /// Makes what is asked for in `dir`, and returns the condition that the script tests and the path that is refused.
    std::function<std::pair<std::string, std::string>(TempDir& dir)> make;
    bool loaded;
};

const Refusal REFUSALS[] = {
    {"ModelTexture",
     [](TempDir& dir) {
         makeFifo(dir.path("pipe.png"));
         return std::pair("pool.getModel(" + quoted(dir.write("box.3ds", modelNaming({"pipe.png"}))) + ") !is null",
                          dir.path("pipe.png"));
     },
     true},
    {"ModelTextureByAnotherCase",
     [](TempDir& dir) {
         makeFifo(dir.path("Pipe.png"));
         return std::pair("pool.getModel(" + quoted(dir.write("box.3ds", modelNaming({"PIPE.PNG"}))) + ") !is null",
                          dir.path("PIPE.PNG"));
     },
     true},
    {"Model",
     [](TempDir& dir) {
         makeFifo(dir.path("pipe.3ds"));
         return std::pair("pool.getModel(" + quoted(dir.path("pipe.3ds")) + ") !is null", dir.path("pipe.3ds"));
     },
     false},
    {"Level",
     [](TempDir& dir) {
         makeFifo(dir.path("pipe.fbx"));
         return std::pair("Level(Scene(Partition())).load(" + quoted(dir.path("pipe.fbx")) + ")", dir.path("pipe.fbx"));
     },
     false},
    {"MD5Animation",
     [](TempDir& dir) {
         const std::string wrapper = MD5Files().write(dir);
         std::filesystem::remove(dir.path(MD5Files::ANIMATION_PATH));
         makeFifo(dir.path(MD5Files::ANIMATION_PATH));
         return std::pair("pool.getModel(" + quoted(wrapper) + ") !is null", dir.path(MD5Files::ANIMATION_PATH));
     },
     false},
    {"Font",
     [](TempDir& dir) {
         makeFifo(dir.path("pipe.fnt"));
         return std::pair("pool.getBitmapFont(" + quoted(dir.path("pipe.fnt")) + ") !is null", dir.path("pipe.fnt"));
     },
     false},
    {"Material",
     [](TempDir& dir) {
         makeFifo(dir.path("pipe.zmat"));
         return std::pair("pool.getMaterial(" + quoted(dir.path("pipe.zmat")) + ") !is null", dir.path("pipe.zmat"));
     },
     false},
    {"SoundSocket",
     [](TempDir& dir) {
         makeSocket(dir.path("socket.wav"));
         return std::pair("pool.getSound(" + quoted(dir.path("socket.wav")) + ") !is null", dir.path("socket.wav"));
     },
     false},
    {"DeviceTexture",
     [](TempDir& dir) {
         std::filesystem::create_symlink("/dev/zero", dir.path("zero.tga"));
         return std::pair("pool.getTexture(" + quoted(dir.path("zero.tga")) + ") !is null", dir.path("zero.tga"));
     },
     false},
};

class RefusalTest : public testing::TestWithParam<Refusal> {};

TEST_P(RefusalTest, IsLoggedAndEndsTheLoad) {
    TempDir dir;
    const auto [condition, refused] = GetParam().make(dir);
    const EngineLoad load = evaluateInOwnEngine(condition, TIME_LIMIT);
    expectEnded(load);
    EXPECT_EQ(load.loaded, GetParam().loaded) << load.output;
    EXPECT_GE(load.linesWith(refused + " is not a regular file"), 1u) << load.output;
}

INSTANTIATE_TEST_SUITE_P(Files, RefusalTest, testing::ValuesIn(REFUSALS),
                         [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

// A script's File opens only regular files too, and a copy copies only them, as their results alone say.
TEST(AssetFilesTest, AScriptOpensAndCopiesOnlyRegularFiles) {
    TempDir dir;
    makeFifo(dir.path("pipe"));
    const std::string open = "File().open(" + quoted(dir.path("pipe")) + ", ";
    const std::string copy =
        "Filesystem().copyFile(" + quoted(dir.path("pipe")) + ", " + quoted(dir.path("copy")) + ")";
    const EngineLoad load = evaluateInOwnEngine(open + "\"r\") == -1 && " + open + "\"w\") == -1 && " + open +
                                                    "\"a\") == -1 && " + copy + " == -1",
                                                TIME_LIMIT);
    expectEnded(load);
    EXPECT_TRUE(load.loaded) << load.output;
    EXPECT_EQ(load.linesWith("is not a regular file"), 0u) << load.output;
}

// Two links of a folder to itself, and a texture named through 22 of them: finding that it is missing used to read
// the folder for every one of the 2^22 spellings.
TEST(AssetFilesTest, ANameThroughLinksIsLookedUpOnce) {
    TempDir dir;
    std::filesystem::create_directories(dir.path("maps"));
    std::filesystem::create_directory_symlink(".", dir.path("maps/a"));
    std::filesystem::create_directory_symlink(".", dir.path("maps/A"));
    std::string texture = "maps/";
    for (int i = 0; i < 22; ++i)
        texture += i % 2 ? "A/" : "a/";
    texture += "missing.png";
    const EngineLoad load = loadInOwnEngine(dir.write("box.3ds", modelNaming({texture})), LoadAs::Model, TIME_LIMIT);
    expectEnded(load);
    EXPECT_TRUE(load.loaded) << load.output;
    EXPECT_EQ(load.linesWith("couldn't open file:" + dir.path(texture)), 1u) << load.output;
}

// One name of half a million components, each a link of a folder to itself spelt in another case: its look-up used to
// take 11 s, which no deadline cut short, though no path so long can be opened.
TEST(AssetFilesTest, ANameOfCountlessComponentsKeepsToTheLoad) {
    TempDir dir;
    std::filesystem::create_directories(dir.path("maps"));
    std::filesystem::create_directory_symlink(".", dir.path("maps/B"));
    std::string texture = "maps/";
    for (int i = 0; i < 510'000; ++i)
        texture += "b/";
    texture += "missing.png";
    const std::string model = modelNaming({texture});
    ASSERT_LT(model.size(), size_t{1} << 20);
    const EngineLoad load = loadInOwnEngine(dir.write("box.3ds", model), LoadAs::Model, TIME_LIMIT);
    expectEnded(load);
    EXPECT_TRUE(load.loaded) << load.output.substr(0, 2000);
    EXPECT_EQ(load.linesWith("couldn't open file:" + dir.path("maps/b/b/b/")), 1u) << load.output.substr(0, 2000);
}

// A model naming 28,000 missing textures beside a folder of 3,000 files: each name used to read the folder before the
// pool asked whether the load might go on, so that it logged its deadline at 10 s and returned at 38 s.
TEST(AssetFilesTest, ManyNamesInALargeFolderKeepToTheLoad) {
    TempDir dir;
    for (int i = 0; i < 3000; ++i)
        dir.write("maps/texture" + std::to_string(i) + ".png", "");
    std::vector<std::string> textures;
    char name[32];
    for (int i = 0; i < 28000; ++i)
        textures.emplace_back(name, size_t(std::snprintf(name, sizeof name, "maps/n%05d.png", i)));
    const std::string model = modelNaming(textures);
    ASSERT_LT(model.size(), size_t{1} << 20);
    const EngineLoad load = loadInOwnEngine(dir.write("box.3ds", model), LoadAs::Model, TIME_LIMIT);
    expectEnded(load);
    EXPECT_TRUE(load.loaded) << load.output.substr(0, 2000);
    EXPECT_EQ(load.linesWith("couldn't open file:"), 28000u);
}

} // namespace
} // namespace Zorvik::Test

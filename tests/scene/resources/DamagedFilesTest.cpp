#include "scene/Level.h"
#include "scene/Object.h"
#include "scene/ObjectFactory.h"
#include "scene/Scene.h"
#include "support/A3DSFiles.h"
#include "support/FBXFile.h"
#include "support/LargestAllocation.h"
#include "support/MD5Files.h"
#include "support/PoolFixture.h"

#include <algorithm>
#include <random>

namespace Zorvik::Test {
namespace {

/// One row for each file format that the engine reads.
struct Format {
    const char* title;
    const char* fileName;

    /// Returns a small, sound file, and writes the files that it refers to.
    std::string (*makeFile)(TempDir&);

    /// Whether a file that is cut short can still be a whole file of its format. If not, every cut must be refused.
    bool survivesCuts = false;

    /// Makes the checksums fit a damaged file, so that the damage gets past them.
    void (*repair)(std::string&) = nullptr;

    bool (*load)(ResourcePool&, const String&) = [](ResourcePool& pool, const String& name) {
        return bool(pool.get(name));
    };
};

std::string picture(const std::string& options) {
    return imageFile("-size 12x7 gradient:#ff000080-blue -depth 8 " + options);
}

std::string materialFile(TempDir& directory) {
    directory.write("a.vert", "");
    directory.write("a.tga", greyTargaFile(2, 2));
    return "ZMA\r\nV = \"a.vert\"\r\nF=a.vert\r\nD=a.tga\r\nM=additive\r\nT=skin\r\n";
}

std::string fontFile(TempDir& directory) {
    directory.write("page.tga", greyTargaFile(2, 2));
    FontFile font;
    // With the optional block ahead of the required ones, no cut leaves a whole font.
    std::swap(font.info, font.kerning);
    return font.bytes();
}

std::string toneFile(uint32_t frames) {
    return waveFile(2, 8000, 16, sineSamples(2, 8000, 400, frames));
}

std::string cubeFile(TempDir& directory) {
    using namespace A3DS;
    directory.write("a.tga", greyTargaFile(2, 2));
    const std::string groups =
        materialGroup("Wood", {0, 1, 5, 11}) + smoothingGroups({1, 1, 2, 2, 3, 3, 0, 0, 4, 4, 0, 1});
    return file(material("Wood", diffuse(chunk(0x0010, floats({1, 0.5f, 0}))) + textureMap("a.tga")) +
                object("Cube", cube(groups) + texCoords(std::vector<Vector2>(8))));
}

/// Any one of the files of an MD5 model.
template <std::string MD5Files::*part>
std::string md5File(TempDir& directory) {
    const MD5Files files;
    files.write(directory);
    return files.*part;
}

bool loadMD5Model(ResourcePool& pool, const String&) {
    return bool(pool.get(MD5Files::WRAPPER_PATH));
}

std::string objectFile(TempDir&) {
    return A3DS::chunk(0xF00D,
                       A3DS::chunk(0xF001, {"\0\1", 2}) + A3DS::chunk(0xF100, "model") + A3DS::chunk(7, "other"));
}

/// These files never give an object, so one counts as loaded when nothing is logged.
bool loadObject(ResourcePool& pool, const String& name) {
    const LogCapture log;
    EXPECT_FALSE(ObjectFactory(&pool).Load(name));
    return log.isEmpty();
}

bool loadLevel(ResourcePool& pool, const String& name) {
    const auto scene = makeShared<Scene>();
    return makeShared<Level>(scene.get(), &pool)->Load(name);
}

const Format FORMATS[] = {
    {"Png", "a.png", [](TempDir&) { return picture("PNG32"); }, false, repairPngChecksums},
    {"PalettePng", "a.png", [](TempDir&) { return picture("-interlace PNG PNG8"); }, false, repairPngChecksums},
    {"Jpeg", "a.jpg", [](TempDir&) { return picture("JPEG"); }},
    {"ProgressiveJpeg", "a.jpg", [](TempDir&) { return picture("-interlace Plane JPEG"); }},
    {"Targa", "a.tga", [](TempDir&) { return greyTargaFile(5, 3); }},
    {"RunLengthTarga", "a.tga", [](TempDir&) { return picture("-compress RLE TGA"); }},
    {"PaletteTarga", "a.tga", [](TempDir&) { return picture("-alpha off -type Palette -compress RLE TGA"); }},
    {"Material", "a.zmat", materialFile, true},
    {"Font", "a.fnt", fontFile},
    {"Wave", "a.wav", [](TempDir&) { return toneFile(20); }},
    {"Ogg", "a.ogg", [](TempDir&) { return oggFile(toneFile(2000)); }, true, repairOggChecksums},
    {"FbxText", "a.fbx", [](TempDir&) { return assortedFBXFile().text(); }, true},
    {"FbxBinary", "a.fbx", [](TempDir&) { return assortedFBXFile().binary(7400, false); }},
    {"FbxWideCompressed", "a.fbx", [](TempDir&) { return assortedFBXFile().binary(7500); }},
    {"FbxLevel", "a.fbx", [](TempDir&) { return assortedFBXFile().binary(7400, false); }, false, nullptr, loadLevel},
    {"FbxBigEndian", "a.fbx",
     [](TempDir&) { return assortedFBXFile().binary(7400, {.compress = false, .bigEndian = true}); }},
    {"Fbx6Text", "a.fbx", [](TempDir&) { return assortedFBX6File().text(); }, true},
    {"Fbx6Binary", "a.fbx",
     [](TempDir&) { return assortedFBX6File().binary({.compress = false, .classAfterName = false}); }},
    {"Fbx6Level", "a.fbx", [](TempDir&) { return assortedFBX6File().text(); }, true, nullptr, loadLevel},
    {"A3ds", "a.3ds", cubeFile, true},
    {"Md5Wrapper", MD5Files::WRAPPER_PATH, md5File<&MD5Files::wrapper>, true},
    {"Md5Library", MD5Files::LIBRARY_PATH, md5File<&MD5Files::library>, true, nullptr, loadMD5Model},
    {"Md5Mesh", MD5Files::MESH_PATH, md5File<&MD5Files::mesh>, true, nullptr, loadMD5Model},
    {"Md5Animation", MD5Files::ANIMATION_PATH, md5File<&MD5Files::animation>, true, nullptr, loadMD5Model},
    {"ZObj", "a.zObj", objectFile, true, nullptr, loadObject},
};

constexpr size_t CUTS = 200;
constexpr unsigned MUTATIONS = 400;

/// No sample is larger than a few kilobytes.
constexpr size_t MAX_ALLOCATION = size_t{64} << 20;

/// Overwrites a few short runs, half of them among the first bytes where the sizes tend to be.
std::string mutated(std::string file, unsigned seed) {
    constexpr size_t HEADER_BYTES = 64;
    constexpr uint8_t EXTREMES[] = {0x00, 0x01, 0x7F, 0x80, 0xFF};
    std::mt19937 random(seed);
    for (unsigned runs = 1 + random() % 3; runs > 0; --runs) {
        const size_t range = random() % 2 ? file.size() : std::min(file.size(), HEADER_BYTES);
        const size_t start = random() % range;
        const size_t length = std::min<size_t>(1u << random() % 3, file.size() - start);
        const auto value = char(random() % 2 ? random() : EXTREMES[random() % std::size(EXTREMES)]);
        file.replace(start, length, length, value);
    }
    return file;
}

/// Crashes and overruns are for the sanitizers to find, and hangs for the time limit.
class DamagedFilesTest : public PoolFixture, public testing::WithParamInterface<Format> {
protected:
    void SetUp() override { ASSERT_TRUE(load(file)); }

    bool load(std::string_view bytes) {
        const String name = write(format.fileName, bytes);
        log.clear();
        LargestAllocation::watch();
        const bool loaded = format.load(*pool, name);
        EXPECT_LE(LargestAllocation::seen(), MAX_ALLOCATION);
        return loaded;
    }

    const Format& format = GetParam();
    const std::string file = format.makeFile(directory);
};

TEST_P(DamagedFilesTest, CutFile) {
    // Every cut near the start, then evenly spread ones.
    for (size_t size = 0; size < file.size(); size += size < CUTS ? 1 : 1 + file.size() / CUTS) {
        SCOPED_TRACE(testing::Message() << "cut to " << size << " of " << file.size() << " bytes");
        const bool loaded = load(file.substr(0, size));
        EXPECT_TRUE(!loaded || format.survivesCuts);
    }
}

TEST_P(DamagedFilesTest, MutatedFile) {
    for (unsigned seed = 0; seed < MUTATIONS; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::string damaged = mutated(file, seed);
        if (format.repair)
            format.repair(damaged);
        load(damaged);
    }
    EXPECT_TRUE(load(file)) << "The failures have left the pool or the loader unfit for use";
}

INSTANTIATE_TEST_SUITE_P(Formats, DamagedFilesTest, testing::ValuesIn(FORMATS),
                         [](const auto& row) { return row.param.title; });

using HostileFilesTest = PoolFixture;

TEST_F(HostileFilesTest, AnImageThatAnnouncesAHugeSizeGetsNoMemory) {
    std::string png = picture("PNG32");
    png.replace(png.find("IHDR") + 4, 8, "\0\0\x20\0\0\0\x20\0", 8);
    repairPngChecksums(png);
    std::string jpeg = picture("-interlace Plane JPEG");
    jpeg.replace(jpeg.find("\xFF\xC2") + 5, 4, "\x20\x20\x20\x20");

    LargestAllocation::watch();
    EXPECT_FALSE(pool->get(write("a.png", png)));
    EXPECT_FALSE(pool->get(write("a.jpg", jpeg)));
    EXPECT_FALSE(pool->get(write("a.tga", targaFile(30000, 30000, "\xFFrgb", true))));
    EXPECT_LE(LargestAllocation::seen(), MAX_ALLOCATION);
}

} // namespace
} // namespace Zorvik::Test

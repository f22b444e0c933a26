// What the pool's loads cost the engine when files refer to files, run by the real engine, each file in an engine of
// its own: a sanitizer keeps what is freed for a while, so that loads would add up.

#include "scene/resources/ResourcePool.h"
#include "support/A3DSFiles.h"
#include "support/FBXFile.h"
#include "support/Files.h"
#include "support/SampleFiles.h"
#include "support/ScriptProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <sstream>

namespace Zorvik::Test {
namespace {

using namespace std::string_literals;
using testing::HasSubstr;
using testing::Not;

using Clock = std::chrono::steady_clock;

/// Of 32 bits, 256 MiB decoded: the largest image, which compresses to about 1 MB a thousand.
std::string largestPng() {
    return pngFile(8192, 8192, {.colourType = 6}, 0x80);
}

/// The ways of naming `name` in `directory` that resolve to one file.
std::vector<std::string> spellingsOf(const std::string& directory, const std::string& name) {
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    return {directory + "/" + name,
            directory + "//" + name,
            directory + "/./" + name,
            directory + "/" + upper,
            directory + "/../" + directory.substr(directory.rfind('/') + 1) + "/" + name,
            directory + "/.//./" + upper,
            directory + "///" + name,
            directory + "/././" + name};
}

struct EngineRun {
    std::string output;
    Clock::duration time;
    size_t growth;
};

size_t peakOf(ScriptProcess& engine) {
    const size_t peak = engine.peakResidentBytes().value_or(0);
    kill(engine.id(), SIGINT);
    EXPECT_EQ(engine.wait().code, 0) << engine.output();
    return peak;
}

/// Runs `body` in a fresh engine after `setUp`, which does the same but for the work to be measured, and returns what
/// `body` added to the engine's peak and how long it took.
EngineRun runEngine(TempDir& files, const std::string& setUp, const std::string& body,
                    std::chrono::seconds timeLimit = std::chrono::seconds(60)) {
    const auto script = [&](const std::string& name, const std::string& work) {
        return files.write(name, "void main(Control@) {\n    ResourcePool pool;\n" + setUp + "    echo(\"start\");\n" +
                                     work + "    echo(\"done\");\n}\n");
    };
    ScriptProcess idle(script("idle.as", ""), timeLimit);
    EXPECT_TRUE(idle.readUntil("done")) << idle.output();
    const size_t idlePeak = peakOf(idle);

    ScriptProcess engine(script("work.as", body), timeLimit);
    EXPECT_TRUE(engine.readUntil("start")) << engine.output();
    const Clock::time_point start = Clock::now();
    EXPECT_TRUE(engine.readUntil("done")) << engine.output();
    const Clock::duration time = Clock::now() - start;
    const size_t peak = peakOf(engine);
    return {engine.output(), time, peak - std::min(peak, idlePeak)};
}

constexpr size_t MIB = size_t{1} << 20;

/// The warnings in an engine's output that hold `text`.
size_t warningsIn(const std::string& output, const std::string& text = {}) {
    std::istringstream lines(output);
    size_t count = 0;
    for (std::string line; std::getline(lines, line);)
        count += line.starts_with("WARNING - ") && line.find(text) != std::string::npos;
    return count;
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Freed memory is held back for a while, so that letting it go lowers no peak.
constexpr bool PEAK_FOLLOWS_WHAT_IS_FREED = false;
#else
constexpr bool PEAK_FOLLOWS_WHAT_IS_FREED = true;
#endif
/// Two copies of the largest image at four bytes a pixel, and room for the file and the decoder's own.
constexpr size_t LARGEST_IMAGE_GROWTH = 512 * MIB + 32 * MIB;

TEST(PoolCostTest, EverySpellingOfAnImageFindsTheOneThatWasDecoded) {
    TempDir files;
    files.write("textures/wall.png", largestPng());
    const std::vector<std::string> spellings = spellingsOf(files.path("textures"), "wall.png");

    std::string textures = "    Array<Texture@> held;\n";
    for (const std::string& spelling : spellings)
        textures += "    held.add(pool.getTexture(\"" + spelling + "\"));\n";
    textures += "    for (uint i = 1; i < held.length(); ++i)\n"
                "        if (held[i] !is held[0]) echo(\"another texture\");\n";

    std::string materials;
    for (size_t i = 0; i < spellings.size(); ++i)
        materials += A3DS::material("m" + std::to_string(i), A3DS::textureMap(spellings[i]));
    files.write("walls.3ds", A3DS::file(materials + A3DS::object("box", A3DS::cube())));

    FontFile font;
    std::string pages;
    for (const std::string& spelling : spellingsOf("textures", "wall.png"))
        pages += spelling + std::string(40 - spelling.size(), '\0');
    font.pages = FontFile::block(3, pages);
    files.write("wall.fnt", font.bytes());

    const std::pair<const char*, std::string> loads[] = {
        {"a script", textures},
        {"a 3DS model", "    Model@ model = pool.getModel(\"" + files.path("walls.3ds") + "\");\n"},
        {"a font", "    BitmapFont@ font = pool.getBitmapFont(\"" + files.path("wall.fnt") +
                       "\");\n"
                       "    if (font is null) echo(\"no font\");\n"},
    };
    for (const auto& [by, body] : loads) {
        SCOPED_TRACE(by);
        const EngineRun run = runEngine(files, "", body);
        EXPECT_THAT(run.output, Not(HasSubstr("another texture")));
        EXPECT_THAT(run.output, Not(HasSubstr("no font")));
        EXPECT_LT(run.growth, LARGEST_IMAGE_GROWTH) << run.growth / MIB << " MiB";
    }
}

TEST(PoolCostTest, TheTexturesOfOneModelHoldAtMostTwoOfTheLargestImagesBeyondWhatTheirFilesPayFor) {
    // Ten images of 64 MiB each, decoded, in files of 64 KB, which pay for 4 MiB each: eight fit in two of the largest
    // images and 64 times their files. Alike but for their names, the last two by name are left out, in any order.
    constexpr int TEXTURES = 10;
    constexpr size_t KEPT = 8 * 64 * MIB;
    TempDir files;
    std::vector<std::string> materials;
    for (int i = 0; i < TEXTURES; ++i) {
        const std::string name = "wall" + std::to_string(i) + ".png";
        files.write(name, pngFile(4096, 4096, {.colourType = 6}, 0x80));
        materials.push_back(A3DS::material("m" + std::to_string(i), A3DS::textureMap(name)));
    }
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "last first" : "first first");
        if (reversed)
            std::ranges::reverse(materials);
        std::string chunks;
        for (const std::string& material : materials)
            chunks += material;
        files.write("walls.3ds", A3DS::file(chunks + A3DS::object("box", A3DS::cube())));

        const EngineRun run = runEngine(files, "",
                                        "    Model@ model = pool.getModel(\"" + files.path("walls.3ds") +
                                            "\");\n"
                                            "    echo(model is null ? \"refused\" : \"loaded\");\n");
        EXPECT_THAT(run.output, HasSubstr("loaded"));
        EXPECT_EQ(warningsIn(run.output), 2u) << run.output;
        for (const char* leftOut : {"wall8.png", "wall9.png"})
            EXPECT_EQ(warningsIn(run.output, "walls.3ds: the texture " + files.path(leftOut) + " is left out"), 1u)
                << run.output;
        // What is kept, and one image's copies while it decodes.
        if (PEAK_FOLLOWS_WHAT_IS_FREED) {
            EXPECT_LT(run.growth, KEPT + 2 * 64 * MIB + 32 * MIB) << run.growth / MIB << " MiB";
        }
    }
}

/// A 3DS model of cubes, each of a material that names one of `textures`, in that order.
std::string modelNaming(const std::vector<std::string>& textures) {
    const std::vector<uint16_t> allFaces = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    std::string materials, objects;
    for (size_t i = 0; i < textures.size(); ++i) {
        const std::string name = "m" + std::to_string(i);
        materials += A3DS::material(name, A3DS::textureMap(textures[i]));
        objects += A3DS::object("box" + std::to_string(i), A3DS::cube(A3DS::materialGroup(name, allFaces)));
    }
    return A3DS::file(materials + objects);
}

/// Writes `image` as `stem`00.png and links `count` - 1 more names to it, numbered in the order of their names.
std::vector<std::string> linkedImages(TempDir& files, const std::string& stem, size_t count, const std::string& image) {
    std::vector<std::string> names;
    for (size_t i = 0; i < count; ++i)
        names.push_back(stem + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".png");
    files.write(names.front(), image);
    for (size_t i = 1; i < count; ++i)
        std::filesystem::create_hard_link(files.path(names.front()), files.path(names[i]));
    return names;
}

/// Loads the model, and prints "left out: " and the name of each of `textures` that the pool doesn't hold while the
/// model lives.
std::string loadingModel(const std::string& model, const TempDir& files, const std::vector<std::string>& textures) {
    std::string body = "    Model@ model = pool.getModel(\"" + model +
                       "\");\n"
                       "    echo(model is null ? \"refused\" : \"loaded\");\n";
    for (const std::string& texture : textures)
        body += "    if (!pool.hasResource(\"" + files.path(texture) + "\")) echo(\"left out: " + texture + "\");\n";
    return body;
}

/// The eight maps of a 4096-pixel texture set as texturing tools export them: six flat masks of about 65 KB each, a
/// photographic albedo of a few MB, and a normal map of about 36 MB, whose noise packs badly.
struct TextureSet {
    /// The masks take 64 MiB each, decoded, and the colour maps 48 MiB.
    static constexpr size_t DECODED = (6 * 64 + 2 * 48) * MIB;

    explicit TextureSet(TempDir& files) {
        for (const char* mask : {"roughness", "metallic", "occlusion", "opacity", "emissive", "height"}) {
            masks.push_back(mask + ".png"s);
            files.write(masks.back(), pngFile(4096, 4096, {.colourType = 6}, 0x80));
        }
        files.write("albedo.jpg", imageFile("-limit area 1GP -limit memory 1GiB -limit disk 4GiB -size 4096x4096 "
                                            "gradient:red-blue -attenuate 0.25 +noise Gaussian -quality 90 JPEG"));
        files.write("normal.png", noisyPngFile(4096, 4096, {.colourType = 2}, 0x60, 0x3F));
        maps = masks;
        maps.insert(maps.end(), {"albedo.jpg", "normal.png"});
    }

    std::vector<std::string> masks;
    std::vector<std::string> maps;
};

TEST(PoolCostTest, AModelKeepsEveryMapOfATextureSetWhateverTheOrderOfItsNames) {
    TempDir files;
    const TextureSet set(files);
    struct Case {
        std::string order;
        std::vector<std::string> maps;
    };
    std::vector<Case> cases;
    // Each map first in turn; the masks come first in the first and last in the seventh.
    for (size_t first = 0; first < set.maps.size(); ++first) {
        std::vector<std::string> maps = set.maps;
        std::ranges::rotate(maps, maps.begin() + std::ptrdiff_t(first));
        cases.push_back({maps.front() + " first", maps});
    }
    cases.push_back({"the masks alone", set.masks});

    const auto expectAllKept = [&](const std::string& model, const std::vector<std::string>& maps) {
        const EngineRun run = runEngine(files, "", loadingModel(model, files, maps));
        EXPECT_THAT(run.output, HasSubstr("loaded"));
        EXPECT_THAT(run.output, Not(HasSubstr("left out")));
        EXPECT_EQ(warningsIn(run.output), 0u) << run.output;
        // What is kept, and one image's copies while it decodes.
        if (PEAK_FOLLOWS_WHAT_IS_FREED) {
            EXPECT_LT(run.growth, TextureSet::DECODED + 2 * 64 * MIB + 32 * MIB) << run.growth / MIB << " MiB";
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        files.write("set.3ds", modelNaming(c.maps));
        expectAllKept(files.path("set.3ds"), c.maps);
    }

    SCOPED_TRACE("an FBX model, masks first");
    FBXFile fbx;
    for (const std::string& map : set.maps)
        fbx.texture(fbx.material(fbx.mesh(map, FBXFile::triangle({FBXFile::materialSlots({0})})), map),
                    files.path(map));
    files.write("set.fbx", fbx.text());
    expectAllKept(files.path("set.fbx"), set.maps);
}

TEST(PoolCostTest, WhichOfTheLargestImagesAModelKeepsIsCountedNotTimed) {
    // Twenty files of 8192 x 8192 pixels of 24 bits, each of which pays for its 192 MiB. Decoding one visits 256
    // million samples, and four fit in what a load may decode. The first four by name are kept, whatever the order.
    constexpr size_t IMAGES = 20;
    constexpr size_t KEPT = 4;
    TempDir files;
    const std::vector<std::string> names =
        linkedImages(files, "large", IMAGES, noisyPngFile(8192, 8192, {.colourType = 2}, 0x80, 1));
    std::vector<std::string> reversed(names.rbegin(), names.rend());
    files.write("large.3ds", modelNaming(reversed));

    const EngineRun run = runEngine(files, "", loadingModel(files.path("large.3ds"), files, names));
    EXPECT_THAT(run.output, HasSubstr("loaded"));
    EXPECT_THAT(run.output, Not(HasSubstr("takes longer than")));
    EXPECT_EQ(warningsIn(run.output), IMAGES - KEPT) << run.output;
    for (size_t i = 0; i < IMAGES; ++i) {
        const bool leftOut = i >= KEPT;
        EXPECT_EQ(run.output.find("left out: " + names[i]) != std::string::npos, leftOut) << names[i];
        EXPECT_EQ(warningsIn(run.output, "large.3ds: the texture " + files.path(names[i]) + " is left out"),
                  size_t{leftOut})
            << names[i];
    }
    EXPECT_LT(run.time, std::chrono::seconds(10));
}

/// What an engine logs while it runs `body`.
std::string outputOf(TempDir& files, const std::string& body) {
    const std::string script =
        files.write("run.as", "void main(Control@) {\n    ResourcePool pool;\n" + body + "    echo(\"done\");\n}\n");
    ScriptProcess engine(script);
    EXPECT_TRUE(engine.readUntil("done")) << engine.output();
    kill(engine.id(), SIGINT);
    EXPECT_EQ(engine.wait().code, 0) << engine.output();
    return engine.output();
}

/// The warnings and errors in an engine's output that hold `text`.
size_t complaintsIn(const std::string& output, const std::string& text) {
    std::istringstream lines(output);
    size_t count = 0;
    for (std::string line; std::getline(lines, line);)
        count +=
            (line.starts_with("WARNING - ") || line.starts_with("ERROR - ")) && line.find(text) != std::string::npos;
    return count;
}

TEST(PoolCostTest, AnImageThatGivesNoTextureIsNamedInTheLog) {
    TempDir files;
    const std::string photo = imageFile("-size 256x256 plasma: -quality 90 JPEG");
    files.write("empty.png", "");
    files.write("empty.jpg", "");
    files.write("half.jpg", photo.substr(0, photo.size() / 2));
    const std::vector<std::string> broken = {"empty.png", "empty.jpg", "half.jpg"};
    // Refused as they are read, or before, as no regular file.
    const std::vector<std::string> devices = {"zero.png", "zero.tga", "zero.jpg"};
    for (const std::string& device : devices)
        std::filesystem::create_symlink("/dev/zero", files.path(device));

    for (const std::vector<std::string>* names : {&broken, &devices}) {
        for (const std::string& name : *names) {
            SCOPED_TRACE(name);
            files.write("model.3ds", modelNaming({name}));
            const std::string asked = "    Texture@ texture = pool.getTexture(\"" + files.path(name) + "\");\n";
            for (const std::string& output :
                 {outputOf(files, asked), outputOf(files, loadingModel(files.path("model.3ds"), files, {}))}) {
                const size_t lines = complaintsIn(output, files.path(name));
                if (names == &broken) {
                    EXPECT_EQ(lines, 1u) << output;
                } else {
                    EXPECT_GE(lines, 1u) << output;
                }
            }
        }
    }
}

TEST(PoolCostTest, ASetOfManyTexturesNamesThoseLeftOutUpToALimitAndEachFileIsReadOnce) {
    // Flat, so that eight fit; the others are weighed from their headers alone. The first also goes by two other
    // spellings, which find the one texture.
    constexpr size_t FILES = 45;
    constexpr size_t KEPT = 8;
    TempDir files;
    const std::vector<std::string> names =
        linkedImages(files, "flat", FILES, pngFile(4096, 4096, {.colourType = 6}, 0x80));
    std::vector<std::string> named = names;
    named.insert(named.end(), {"./" + names.front(), "FLAT00.PNG"});
    files.write("flat.3ds", modelNaming(named));

    const std::string output = outputOf(files, loadingModel(files.path("flat.3ds"), files, names));
    EXPECT_THAT(output, HasSubstr("loaded"));
    EXPECT_EQ(warningsIn(output, "is left out, since the textures of one load"), ResourcePool::MAX_NAMED_LEFT_OUT)
        << output;
    EXPECT_EQ(warningsIn(output, "flat.3ds: more textures are left out"), 1u) << output;
    EXPECT_EQ(warningsIn(output), ResourcePool::MAX_NAMED_LEFT_OUT + 1) << output;
    for (size_t i = 0; i < FILES; ++i)
        EXPECT_EQ(output.find("left out: " + names[i] + "\n") != std::string::npos, i >= KEPT) << names[i];
}

/// A BMFont page block of `count` names, each a spelling of one of `names`, which are all of one length, in turn.
std::string pagesNaming(size_t count, const std::vector<std::string>& names) {
    std::string pages;
    for (size_t i = 0; i < count; ++i) {
        std::string spelling = names[i % names.size()];
        const size_t variant = i / names.size();
        for (size_t bit = 0; bit < spelling.size(); ++bit)
            if (variant >> bit & 1)
                spelling[bit] = char(std::toupper(static_cast<unsigned char>(spelling[bit])));
        pages += spelling + '\0';
    }
    return FontFile::block(3, pages);
}

TEST(PoolCostTest, AFontTriesEachPageFileOnceAndNamesNoMorePagesThanItsGlyphsCanUse) {
    TempDir files;
    // Cut short, the decoder makes up the rest of its 8192 x 8192 pixels before it is refused.
    const std::string jpeg = imageFile(
        "-limit area 1GP -limit memory 1GiB -limit disk 4GiB -size 8192x8192 gradient:red-blue -quality 95 JPEG");
    files.write("broken.jpg", jpeg.substr(0, jpeg.size() / 2));
    // Decoded to 64 bits a pixel, and refused with a warning.
    files.write("refuse.png", pngFile(8192, 8192, {.bitDepth = 16}, 0, pngChunk("tRNS", bigEndian(uint16_t{0}))));

    struct Case {
        size_t pages;
        bool loads;
    };
    for (const Case& c : {Case{256, true}, Case{2048, false}}) {
        SCOPED_TRACE(std::to_string(c.pages) + " pages");
        FontFile font;
        font.pages = pagesNaming(c.pages, {"broken.jpg", "refuse.png"});
        const std::string fontFile = font.bytes();
        EXPECT_LT(fontFile.size(), size_t{1} << 20);
        files.write("pages.fnt", fontFile);
        const EngineRun run = runEngine(files, "",
                                        "    echo(pool.getBitmapFont(\"" + files.path("pages.fnt") +
                                            "\") is null ? \"refused\" : \"loaded\");\n",
                                        std::chrono::seconds(20));
        EXPECT_THAT(run.output, HasSubstr(c.loads ? "loaded" : "refused"));
        EXPECT_LT(run.time, std::chrono::seconds(3));
        // Each page file is refused once, and says why; or else the font is.
        EXPECT_EQ(warningsIn(run.output), c.loads ? 2u : 1u) << run.output;
        if (c.loads) {
            EXPECT_EQ(warningsIn(run.output, "broken.jpg: "), 1u) << run.output;
            EXPECT_EQ(warningsIn(run.output, "refuse.png: "), 1u) << run.output;
        } else {
            EXPECT_THAT(run.output, HasSubstr("pages.fnt: the font names 2048 pages, more than the 256 that its "
                                              "glyphs can use"));
        }
    }
}

TEST(PoolCostTest, TensOfThousandsOfObjectsLoadAndGoInTime) {
    constexpr size_t OBJECTS = 50000;
    TempDir files;
    std::string objects;
    for (size_t i = 0; i < OBJECTS; ++i)
        objects += A3DS::object("o" + std::to_string(i), "");
    const std::string file = A3DS::file(objects);
    EXPECT_LT(file.size(), size_t{1} << 20);
    files.write("many.3ds", file);

    const EngineRun run = runEngine(files, "",
                                    "    {\n        Model@ model = pool.getModel(\"" + files.path("many.3ds") +
                                        "\");\n        echo(model is null ? \"refused\" : \"loaded\");\n    }\n",
                                    std::chrono::seconds(40));
    EXPECT_THAT(run.output, HasSubstr("loaded"));
    EXPECT_LT(run.time, std::chrono::seconds(4));
}

/// The peak of an engine that draws `object` for a few frames.
size_t peakDrawing(TempDir& files, const std::string& object) {
    const std::string script = files.write("draw.as", "#include \"" + sourcePath("tests/scripts/include/Test.as") +
                                                          "\"\n"
                                                          "Scene scene(null);\n"
                                                          "Camera camera(60, 1, 0.1f, 100);\n"
                                                          "Window@ window;\n"
                                                          "void test() {\n"
                                                          "    ResourcePool pool;\n"
                                                          "    Object@ shown = ObjectFactory(pool)." +
                                                          object +
                                                          ";\n"
                                                          "    shown.setPosition(0, 5, 0);\n"
                                                          "    scene.add(shown);\n"
                                                          "    scene.add(camera);\n"
                                                          "    control.setRenderer(OpenGL4Renderer());\n"
                                                          "    @window = control.getRenderer().createWindow(64, 64, "
                                                          "false);\n"
                                                          "    Viewport viewport(0, 0, 64, 64);\n"
                                                          "    viewport.addCamera(0, camera);\n"
                                                          "    window.addViewport(viewport);\n"
                                                          "    window.open();\n"
                                                          "    afterFrames(10, function() { echo(\"drawn\"); });\n"
                                                          "}\n");
    ScriptProcess engine(script);
    EXPECT_TRUE(engine.readUntil("drawn")) << engine.output();
    return peakOf(engine);
}

TEST(PoolCostTest, ADrawnPosterKeepsNoBitmapBesideTheDriversCopies) {
    TempDir files;
    const std::string poster = pngFile(4096, 4096, {.colourType = 2}, 0x80);
    EXPECT_LT(poster.size(), size_t{100} << 10);
    files.write("poster.png", poster);
    const size_t idle = peakDrawing(files, "createCube()");
    const size_t peak = peakDrawing(files, "createPoster(\"" + files.path("poster.png") + "\")");
    // The driver's copy with its mipmaps takes 4/3 of the pixels at four bytes, and building the mipmaps one more.
    constexpr size_t MAX_GROWTH = size_t{4096} * 4096 * 4 * 5 / 2;
    if (PEAK_FOLLOWS_WHAT_IS_FREED) {
        EXPECT_LT(peak - std::min(peak, idle), MAX_GROWTH) << (peak - std::min(peak, idle)) / MIB << " MiB";
    }
}

} // namespace
} // namespace Zorvik::Test

#include "support/EngineLoad.h"
#include "support/FBXFile.h"
#include "support/Files.h"
#include "support/MD5Files.h"

#include <gmock/gmock.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <tuple>

// Files under a megabyte that are ordinary, or that ask the engine for far more than they hold, each loaded from a
// script by the real executable in an engine of its own: the ordinary ones load, the others are refused, or loaded,
// within the engine's bounds, and each refusal is logged once.

namespace Zorvik::Test {
namespace {

using namespace std::chrono;
using namespace std::string_literals;
using testing::HasSubstr;

// Everything is slower under a sanitizer.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr milliseconds MOST_LOAD_TIME{30000};
constexpr milliseconds MOST_FRAME_TIME{3000};
#else
constexpr milliseconds MOST_LOAD_TIME{10000};
constexpr milliseconds MOST_FRAME_TIME{1000};
#endif

void expectWithinBounds(const EngineLoad& load) {
    EXPECT_LT(load.time, MOST_LOAD_TIME);
    if (PEAK_IS_THE_ENGINES) {
        EXPECT_LT(load.peakBytes, MAX_ENGINE_PEAK);
    }
}

std::string floats(const std::vector<double>& values) {
    std::string text;
    char number[32];
    for (const double value : values)
        text.append(number, static_cast<size_t>(std::snprintf(number, sizeof number, "%.4f ", value)));
    return text;
}

std::string source(const std::string& id, const std::vector<double>& values, const std::string& axes) {
    std::string params;
    for (const char axis : axes)
        params += "<param name=\"" + std::string(1, axis) + "\" type=\"float\"/>";
    return "<source id=\"" + id + "\"><float_array id=\"" + id + "a\" count=\"" + std::to_string(values.size()) +
           "\">" + floats(values) + "</float_array><technique_common><accessor source=\"#" + id + "a\" count=\"" +
           std::to_string(values.size() / axes.size()) + "\" stride=\"" + std::to_string(axes.size()) + "\">" + params +
           "</accessor></technique_common></source>\n";
}

/// A rolling sheet of `sheetTriangles` triangles, perhaps with normals and texture coordinates, which a mesh of
/// `triangleCount` goes over again and again, and which `nodeCount` nodes show side by side, as an artist scatters
/// copies of a prop.
std::string instancedDAE(int triangleCount, int nodeCount, int sheetTriangles, bool shaded) {
    constexpr int COLUMNS = 101;
    const int rows = sheetTriangles / (2 * (COLUMNS - 1)) + 1;
    std::vector<double> points, normals, texCoords;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < COLUMNS; ++column) {
            const double x = column / double(COLUMNS - 1), y = row / double(rows - 1);
            points.insert(points.end(), {x, y, 0.1 * std::sin(6 * x) * std::cos(5 * y)});
            normals.insert(normals.end(),
                           {-0.6 * std::cos(6 * x) * std::cos(5 * y), 0.5 * std::sin(6 * x) * std::sin(5 * y), 1});
            texCoords.insert(texCoords.end(), {x, y});
        }
    }
    std::string corners;
    for (int triangle = 0; triangle < triangleCount; ++triangle) {
        const int square = triangle % sheetTriangles / 2;
        const int a = square / (COLUMNS - 1) * COLUMNS + square % (COLUMNS - 1);
        const int corner[2][3] = {{a, a + 1, a + COLUMNS + 1}, {a, a + COLUMNS + 1, a + COLUMNS}};
        for (const int index : corner[triangle % 2])
            corners += std::to_string(index) + " ";
    }
    std::string file = R"(<?xml version="1.0"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
<asset><up_axis>Z_UP</up_axis></asset>
<library_geometries><geometry id="shape"><mesh>
)" + source("p", points, "XYZ") +
                       (shaded ? source("n", normals, "XYZ") + source("t", texCoords, "ST") : "") +
                       R"(<vertices id="v"><input semantic="POSITION" source="#p"/></vertices>
<triangles count=")" + std::to_string(triangleCount) +
                       R"("><input semantic="VERTEX" source="#v" offset="0"/>)" +
                       (shaded ? R"(<input semantic="NORMAL" source="#n" offset="0"/>)"
                                 R"(<input semantic="TEXCOORD" source="#t" offset="0"/>)"
                               : "") +
                       "<p>" + corners + R"(</p></triangles>
</mesh></geometry></library_geometries>
<library_visual_scenes><visual_scene id="world">
)";
    for (int i = 0; i < nodeCount; ++i)
        file += "<node id=\"n" + std::to_string(i) + "\"><translate>" + std::to_string(i % 10) + " " +
                std::to_string(i / 10) + " 0</translate><instance_geometry url=\"#shape\"/></node>\n";
    return file + "</visual_scene></library_visual_scenes>\n<scene><instance_visual_scene url=\"#world\"/></scene>\n"
                  "</COLLADA>\n";
}

// The engine used to refuse these, charging the import process's peak, which has ended.
TEST(LoadBoundTest, InstancedScenesLoad) {
    struct Case {
        int triangles, nodes, sheetTriangles;
        bool shaded;
    };
    TempDir files;
    for (const auto& [triangles, nodes, sheetTriangles, shaded] :
         {Case{10'000, 70, 10'000, true}, {40'000, 80, 2'000, false}}) {
        SCOPED_TRACE(std::to_string(triangles) + " triangles in " + std::to_string(nodes) + " nodes");
        const std::string file = instancedDAE(triangles, nodes, sheetTriangles, shaded);
        const EngineLoad load = loadInOwnEngine(files.write("instanced.dae", file));
        if (!LARGER_IMPORT || load.linesWith(LARGER_IMPORT) == 0) {
            EXPECT_TRUE(load.loaded) << load.output;
        }
        expectWithinBounds(load);
    }
}

/// A unit sphere of `rows` x `columns` points, most of whose triangles face ways of their own.
FBXFile::Records sphere(int rows, int columns) {
    FBXFile::Reals points;
    for (int row = 0; row < rows; ++row) {
        const double height = std::cos(M_PI * (row + 0.5) / rows);
        const double radius = std::sqrt(1 - height * height);
        for (int column = 0; column < columns; ++column) {
            const double angle = 2 * M_PI * (column + 0.37 * row) / columns;
            points.insert(points.end(), {radius * std::cos(angle), radius * std::sin(angle), height});
        }
    }
    FBXFile::Ints corners;
    for (int row = 0; row + 1 < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int a = row * columns + column;
            const int b = row * columns + (column + 1) % columns;
            corners.insert(corners.end(), {a, b, ~(b + columns), a, b + columns, ~(a + columns)});
        }
    }
    return FBXFile::polygons(std::move(points), std::move(corners));
}

// Comparing each face's normal with all the others took 22 s for such a hull. The model and the level do without it.
TEST(LoadBoundTest, HullsOfManyFacesAreBoundedByTheirSteps) {
    FBXFile file;
    file.mesh("ZCX_Ball", sphere(151, 150));
    file.mesh("ZCX_Small", FBXFile::triangle());
    // And scenery, whose points are as good as random, so that the file is as large as such a scene may be.
    FBXFile::Reals scenery;
    uint32_t seed = 1;
    for (int i = 0; i < 80'000; ++i) {
        seed = seed * 1'664'525 + 1'013'904'223;
        scenery.push_back(seed / 65536.0);
    }
    file.mesh("Scenery", FBXFile::polygons(std::move(scenery), {0, 1, ~2}));
    TempDir files;
    const std::string bytes = file.binary();
    ASSERT_LT(bytes.size(), size_t{1} << 20);
    const std::string path = files.write("ball.fbx", bytes);
    for (const LoadAs as : {LoadAs::Model, LoadAs::Level}) {
        SCOPED_TRACE(as == LoadAs::Model ? "model" : "level");
        const EngineLoad load = loadInOwnEngine(path, as);
        EXPECT_TRUE(load.loaded) << load.output;
        EXPECT_EQ(load.linesWith("The convex hulls have too many faces for one load, at: ZCX_Ball"), 1u) << load.output;
        EXPECT_EQ(load.linesWith("too many faces"), 1u);
        expectWithinBounds(load);
    }
}

/// An FBX 6 file whose take moves its one mesh by `numberCount` numbers that are all 0, half of them times and half
/// values.
std::string fbx6Take(uint32_t numberCount) {
    using Record = FBXFile::Record;
    FBX6File file = fbx6MeshFile("Hip", FBXFile::triangle());
    const Record x{"Channel",
                   {"X"s},
                   {{"Default", {0.0}},
                    {"KeyVer", {4005}},
                    {"KeyCount", {int32_t(numberCount / 2)}},
                    {"Key", {FBXFile::Zeros{numberCount}}}}};
    const Record transform{"Channel", {"Transform"s}, {{"Channel", {"T"s}, {x, {"LayerType", {1}}}}}};
    const Record take{
        "Take",
        {"Walk"s},
        {{"LocalTime", {int64_t{0}, FBXFile::SECOND}}, {"Model", {"Model::Hip"s}, {{"Version", {1.1}}, transform}}}};
    file.sections.push_back({"Takes", {}, {{"Current", {"Walk"s}}, take}});
    return file.binary();
}

// What the parse decodes counts: one-byte elements widened to eight, keys made while their times and values are still
// held, and points, corners and FBX 6 keys copied from the arrays that hold them. The engine used to reach 1,171 and
// 1,285 MiB over the first two, and to load the second, and 420 to 510 MiB over the others, as it did over an array
// whose data goes on beyond what it says it holds, which grew past its room.
TEST(LoadBoundTest, WhatTheParseDecodesIsCharged) {
    constexpr uint32_t FLOATS = 63'000'000;
    FBXFile wide;
    wide.add("AnimationCurve", "", "", {}, {{"KeyTime", {FBXFile::Zeros{150'000'000}}}});
    FBXFile keys;
    keys.add("AnimationCurve", "", "", {},
             {{"KeyTime", {FBXFile::Zeros{30'000'000}}}, {"KeyValueFloat", {FBXFile::Zeros{30'000'000}}}});
    FBXFile points;
    points.mesh("Points", {{"Vertices", {FBXFile::Zeros{FLOATS}}}, {"PolygonVertexIndex", {FBXFile::Ints{0, 1, ~2}}}});
    FBXFile corners;
    corners.mesh("Corners",
                 {{"Vertices", {FBXFile::Reals{0, 0, 0}}}, {"PolygonVertexIndex", {FBXFile::Zeros{FLOATS}}}});
    FBXFile longer;
    longer.mesh("Longer",
                {{"Vertices", {FBXFile::Zeros{FLOATS, 40'000}}}, {"PolygonVertexIndex", {FBXFile::Ints{0, 1, ~2}}}});
    TempDir files;
    const char* const tooLarge = "Failed to initialize fbxImporter: Loading the file needs more than";
    for (const auto& [name, bytes, refusal] :
         {std::tuple{"wide.fbx", wide.binary(), tooLarge},
          {"keys.fbx", keys.binary(), tooLarge},
          {"points.fbx", points.binary(), tooLarge},
          {"corners.fbx", corners.binary(), tooLarge},
          {"longer.fbx", longer.binary(),
           "Failed to initialize fbxImporter: The array Vertices is not as long as it says"},
          {"keys6.fbx", fbx6Take(30'000'000), tooLarge}}) {
        SCOPED_TRACE(name);
        ASSERT_LT(bytes.size(), size_t{1} << 20);
        const EngineLoad load = loadInOwnEngine(files.write(name, bytes));
        EXPECT_FALSE(load.loaded);
        EXPECT_EQ(load.linesWith(refusal), 1u) << load.output;
        expectWithinBounds(load);
    }
}

/// An MD5 animation of `frameCount` frames of `jointCount` joints that stand still, which the file gives no values for.
std::string stillAnimation(int frameCount, int jointCount) {
    std::string file = "MD5Version 10\ncommandline \"\"\n\nnumFrames " + std::to_string(frameCount) + "\nnumJoints " +
                       std::to_string(jointCount) + "\nframeRate 24\nnumAnimatedComponents 1\n\n";
    file += "hierarchy {\n";
    for (int joint = 0; joint < jointCount; ++joint)
        file += "\"j\" " + std::to_string(joint - 1) + " 0 0\n";
    file += "}\n\nbaseframe {\n";
    for (int joint = 0; joint < jointCount; ++joint)
        file += "( 0 0 0 ) ( 0 0 0 )\n";
    file += "}\n\n";
    for (int frame = 0; frame < frameCount; ++frame)
        file += "frame\n}\n";
    return file;
}

// Each frame keeps a pose of every joint. The engine used to reach 1,726 MiB over this one.
TEST(LoadBoundTest, WhatMD5AnimationsHoldIsCharged) {
    MD5Files files;
    files.animation = stillAnimation(123'000, 128);
    ASSERT_LT(files.animation.size(), size_t{1} << 20);
    TempDir directory;
    const EngineLoad load = loadInOwnEngine(files.write(directory));
    EXPECT_FALSE(load.loaded);
    EXPECT_EQ(load.linesWith("Failed parsing main header: Loading the file needs more than"), 1u) << load.output;
    expectWithinBounds(load);
}

// One file by many spellings is read once. The engine used to read it for each, and reach 1,348 MiB.
TEST(LoadBoundTest, AnMD5AnimationNamedByManySpellingsIsReadOnce) {
    MD5Files files;
    files.animation = stillAnimation(12'500, 128);
    files.wrapper = "mesh hero.md5mesh\nmtllib hero.mtl\n";
    for (const char* spelling : {"anims/walk", "anims/./walk", "anims//walk", "./anims/walk", "ANIMS/walk",
                                 "anims/WALK", "anims\\walk", "anims/../anims/walk"})
        files.wrapper += "anim "s + spelling + ".md5anim\n";
    TempDir directory;
    const EngineLoad load = loadInOwnEngine(files.write(directory));
    EXPECT_TRUE(load.loaded) << load.output;
    expectWithinBounds(load);
}

/// `word` in every mix of letter cases.
std::vector<std::string> letterCases(const std::string& word) {
    std::vector<std::string> spellings = {""};
    for (const char letter : word) {
        std::vector<std::string> longer;
        for (const std::string& start : spellings)
            for (const int up : {0, 1})
                if (up == 0 || std::isalpha(static_cast<unsigned char>(letter)))
                    longer.push_back(start + static_cast<char>(up ? std::toupper(letter) : letter));
        spellings = std::move(longer);
    }
    return spellings;
}

// Finding the file of each spelling looks through its directory, here of a few thousand animations: the engine used to
// take 43 s over these 32,768 spellings, under no deadline.
TEST(LoadBoundTest, AnMD5ModelOfCountlessSpellingsKeepsToTheDeadline) {
    MD5Files files;
    files.wrapper = "mesh hero.md5mesh\nmtllib hero.mtl\n";
    for (const std::string& directory : letterCases("anims"))
        for (const std::string& name : letterCases("walk"))
            for (const std::string& extension : letterCases("md5anim"))
                files.wrapper += "anim " + directory + "/" + name + "." + extension + "\n";
    ASSERT_LT(files.wrapper.size(), size_t{1} << 20);
    TempDir directory;
    for (int i = 0; i < 3000; ++i)
        directory.write("models/anims/other" + std::to_string(i) + ".md5anim", "");
    const EngineLoad load = loadInOwnEngine(files.write(directory));
    if (!load.loaded) {
        EXPECT_EQ(load.linesWith("Failed parsing main header: Loading the file takes longer than 10 s"), 1u)
            << load.output;
    }
    EXPECT_LT(load.time, MOST_LOAD_TIME + 1s);
}

/// A unit cube of twelve triangles.
FBXFile::Records cube() {
    FBXFile::Ints corners;
    for (const auto& [a, b, c, d] :
         {std::array{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}})
        corners.insert(corners.end(), {a, b, ~c, a, c, ~d});
    return FBXFile::polygons({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1},
                             std::move(corners));
}

/// `piles` x `perPile` models that each show one cube as a convex hull. The piles are `spacing` metres apart, in rows
/// of 100, and the models of a pile of more than one at one place, below a node of their own.
std::string hullBodies(int piles, int perPile, double spacing) {
    FBXFile file;
    const FBXFile::Id geometry = file.add("Geometry", "", "Mesh", {}, cube());
    for (int pile = 0; pile < piles; ++pile) {
        const FBXFile::Properties place = {{"Lcl Translation", {spacing * (pile % 100), spacing * (pile / 100), 0}}};
        const FBXFile::Id parent =
            perPile > 1 ? file.node("Null", "Pile" + std::to_string(pile), FBXFile::ROOT, place) : FBXFile::ROOT;
        for (int i = 0; i < perPile; ++i)
            file.connect(geometry, file.node("", "ZCX_" + std::to_string(pile * perPile + i), parent,
                                             perPile > 1 ? FBXFile::Properties{} : place));
    }
    return file.text();
}

// The physics library's broad phase compares each pair of bodies whose bounds meet, static ones too, as each joins the
// world and in its first step, the more slowly the more bodies there are: 10,000 at one place held the engine for 10 s,
// to be refused with what it had made left in the scene, and the first frame after it for 21 s; 5,000 loaded in 3 s,
// with a first frame of 4 s, and 100 piles of 100 in 8 s, with one of 1.6 s.
TEST(LoadBoundTest, ALevelsBodiesAreBoundedByTheirPairs) {
    struct Case {
        int piles, perPile;
        double spacing;
        bool loads;
    };
    TempDir files;
    // The last two are the largest pile that loads, and a level of bodies side by side, each touching its neighbours.
    for (const auto& [piles, perPile, spacing, loads] : {Case{1, 10'000, 0, false},
                                                         {1, 5'000, 0, false},
                                                         {100, 100, 3, false},
                                                         {1, 1'200, 0, true},
                                                         {5'000, 1, 1, true}}) {
        SCOPED_TRACE(std::to_string(piles) + " piles of " + std::to_string(perPile));
        const std::string file = hullBodies(piles, perPile, spacing);
        ASSERT_LT(file.size(), size_t{1} << 20);
        const EngineLoad load = loadInOwnEngine(files.write("bodies.fbx", file), LoadAs::PlayedLevel);
        EXPECT_EQ(load.loaded, loads) << load.output;
        EXPECT_EQ(load.bodyAlongX, loads) << "a refused level leaves nothing in its scene";
        if (!loads) {
            EXPECT_EQ(load.linesWith("The bodies of the level overlap in more pairs than one load may make"), 1u)
                << load.output;
        }
        expectWithinBounds(load);
        EXPECT_GE(load.frames, PLAYED_STEPS / 15) << load.output;
        EXPECT_LT(load.longestFrame, MOST_FRAME_TIME);
    }
}

} // namespace
} // namespace Zorvik::Test

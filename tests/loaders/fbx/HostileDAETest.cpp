#include "support/EngineLoad.h"
#include "support/FBXFile.h"
#include "support/Files.h"
#include "support/ScriptProcess.h"

#include <gmock/gmock.h>

#include <signal.h>

#include <chrono>
#include <cmath>
#include <map>

// Small DAE and FBX files that make the engine build far more than they hold, loaded from a script by the real
// executable, which imports them in the program beside it.

namespace Zorvik::Test {
namespace {

using namespace std::chrono;
using namespace std::string_literals;
using testing::HasSubstr;

// Everything is slower under a sanitizer.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr seconds QUICK_LOAD{8};
#else
constexpr seconds QUICK_LOAD{3};
#endif

struct Point {
    double x, y;
};

/// One polygon of `cornerCount` corners that goes round `outline` again and again, in a mesh that `nodeCount` nodes
/// show. With `materialCount`, each node gives the mesh a material of its own, all with a texture of `textureName`.
std::string daeFile(const std::vector<Point>& outline, size_t cornerCount, size_t nodeCount, size_t materialCount = 0,
                    const std::string& textureName = {}) {
    std::string points;
    for (const auto& [x, y] : outline)
        points += std::to_string(x) + " " + std::to_string(y) + " 0 ";
    std::string corners;
    for (size_t i = 0; i < cornerCount; ++i)
        corners += std::to_string(i % outline.size()) + " ";

    std::string file = R"(<?xml version="1.0"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
<asset><up_axis>Z_UP</up_axis></asset>
)";
    if (materialCount > 0) {
        file +=
            "<library_images><image id=\"picture\"><init_from>" + textureName +
            "</init_from></image></library_images>\n<library_effects><effect id=\"look\"><profile_COMMON><technique "
            "sid=\"common\"><phong><diffuse><texture texture=\"picture\" texcoord=\"uv\"/></diffuse></phong>"
            "</technique></profile_COMMON></effect></library_effects>\n<library_materials>";
        for (size_t i = 0; i < materialCount; ++i)
            file += "<material id=\"m" + std::to_string(i) + "\"><instance_effect url=\"#look\"/></material>";
        file += "</library_materials>\n";
    }
    file += R"(<library_geometries><geometry id="shape"><mesh>
<source id="points"><float_array id="coordinates" count=")" +
            std::to_string(3 * outline.size()) + "\">" + points +
            R"(</float_array><technique_common><accessor source="#coordinates" count=")" +
            std::to_string(outline.size()) +
            R"(" stride="3"><param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/>
</accessor></technique_common></source>
<vertices id="vertices"><input semantic="POSITION" source="#points"/></vertices>
<polylist count="1" material="surface"><input semantic="VERTEX" source="#vertices" offset="0"/><vcount>)" +
            std::to_string(cornerCount) + "</vcount><p>" + corners + R"(</p></polylist>
</mesh></geometry></library_geometries>
<library_visual_scenes><visual_scene id="world">
)";
    for (size_t i = 0; i < nodeCount; ++i) {
        file += "<node id=\"n" + std::to_string(i) + "\"><instance_geometry url=\"#shape\">";
        if (materialCount > 0)
            file += "<bind_material><technique_common><instance_material symbol=\"surface\" target=\"#m" +
                    std::to_string(i % materialCount) + "\"/></technique_common></bind_material>";
        file += "</instance_geometry></node>\n";
    }
    return file + "</visual_scene></library_visual_scenes>\n<scene><instance_visual_scene url=\"#world\"/></scene>\n"
                  "</COLLADA>\n";
}

/// Its corners alternate between two rows, so that half of them are dents and ears are rare.
std::vector<Point> zigzag() {
    std::vector<Point> outline;
    for (int i = 0; i < 10; ++i)
        outline.push_back({double(i), double(i % 2)});
    return outline;
}

/// Its ears are easy to find, until corners on the same point meet.
std::vector<Point> decagon() {
    std::vector<Point> outline;
    for (int i = 0; i < 10; ++i)
        outline.push_back({std::cos(i * M_PI / 5), std::sin(i * M_PI / 5)});
    return outline;
}

TEST(HostileDAETest, TheEnginesOwnWorkOnAFileIsBounded) {
    struct Case {
        const char* name;
        std::string file;
        const char* outcome; ///< What is logged, or empty if the file loads.
    };
    const std::string runaway = readFile(sourcePath("tests/loaders/fbx/files/damaged_index_list.dae"));
    // Each file is under 130 kB, and the engine used to take 10 to 55 s over it, and over 500 MiB for all.
    const Case cases[] = {
        {"polygon.dae", daeFile(zigzag(), 32'765, 300),
         "Failed to read model: Cutting the polygons into triangles takes more work than a file of this size can "
         "account for"},
        {"copies.dae", daeFile(decagon(), 32'765, 300),
         "Failed to read model: Cutting the polygons into triangles takes more work than a file of this size can "
         "account for"},
        // A texture that names a model doesn't start an import, once or for each material.
        {"textures.dae", daeFile(decagon(), 3, 200, 200, "runaway.dxf"), ""},
    };
    TempDir files;
    files.write("runaway.dxf", runaway);
    std::string script = "void main(Control@) {\n    ResourcePool pool;\n";
    for (const Case& c : cases) {
        ASSERT_LT(c.file.size(), size_t{130'000}) << c.name;
        script += "    echo(\"loading "s + c.name + "\");\n    echo(\"" + c.name + ": \" + (pool.getModel(\"" +
                  files.write(c.name, c.file) + "\") is null ? \"refused\" : \"loaded\"));\n";
    }
    ScriptProcess engine(files.write("models.as", script + "    echo(\"every model tried\");\n}\n"), seconds(200));

    std::map<std::string, milliseconds> times;
    std::string loading;
    auto start = steady_clock::now();
    for (std::optional<std::string> line; (line = engine.readLine()) && !line->ends_with("every model tried");) {
        if (line->ends_with(": refused") || line->ends_with(": loaded"))
            times[loading] = duration_cast<milliseconds>(steady_clock::now() - start);
        if (const size_t at = line->find("loading "); at != line->npos) {
            loading = line->substr(at + 8);
            start = steady_clock::now();
        }
    }
    const std::optional<size_t> peak = engine.peakResidentBytes();
    kill(engine.id(), SIGINT);
    EXPECT_EQ(engine.wait().code, 0) << engine.output();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool loads = *c.outcome == '\0';
        EXPECT_THAT(engine.output(), HasSubstr(c.name + ": "s + (loads ? "loaded" : "refused")));
        if (!loads && !(LARGER_IMPORT && engine.output().find(LARGER_IMPORT) != std::string::npos)) {
            EXPECT_THAT(engine.output(), HasSubstr(c.outcome));
        }
        ASSERT_TRUE(times.contains(c.name));
        // An import takes about half a second, and the refusal comes soon after.
        EXPECT_LT(times[c.name], QUICK_LOAD);
    }
    const std::string notATexture = ": Requested resource is not a texture";
    EXPECT_EQ(engine.output().find(notATexture), engine.output().rfind(notATexture)) << engine.output();
    EXPECT_THAT(engine.output(), HasSubstr(notATexture));
    ASSERT_TRUE(peak);
    EXPECT_LT(*peak, MAX_ENGINE_PEAK);
}

// Just under a megabyte each, so that the load may take the most of all. The engine used to take 350 and 870 MiB.
TEST(HostileDAETest, WhatTheEngineKeepsOfAFileIsBounded) {
    using Ints = FBXFile::Ints;
    using Reals = FBXFile::Reals;
    // Each node that shows the mesh keeps a copy of it.
    FBXFile copies;
    Ints triangles;
    for (int i = 0; i < 10'000; ++i)
        triangles.insert(triangles.end(), {0, 1, ~2});
    Reals points;
    for (int i = 0; i < 10; ++i)
        points.insert(points.end(), {double(i), double(i % 2), 0.0});
    const FBXFile::Id shown = copies.mesh("", FBXFile::polygons(points, triangles));
    for (int i = 0; i < 5000; ++i)
        copies.connect(shown + 1, copies.node("", ""));
    // Each frame of a long take keeps a transform for every bone; the rest of the file is a geometry that nothing
    // shows.
    FBXFile take;
    const FBXFile::Id layer = take.layer(take.stack("Take", 0, 1000));
    take.skin(take.mesh("Body", FBXFile::triangle()));
    for (int i = 0; i < 250; ++i)
        take.animate(layer, take.bone("B" + std::to_string(i)), "Lcl Rotation", 'X', {{0, 1000}, {0, 45}});
    take.add("Geometry", "Unshown", "Mesh", {}, FBXFile::polygons(Reals(90'000, 1.0), {0, 1, ~2}));

    TempDir files;
    std::string script = "void main(Control@) {\n    ResourcePool pool;\n";
    for (const auto& [name, file] : {std::pair{"copies.fbx", copies}, {"take.fbx", take}}) {
        const std::string bytes = file.binary(7400, false);
        ASSERT_LT(bytes.size(), size_t{1} << 20) << name;
        script += "    echo(\""s + name + ": \" + (pool.getModel(\"" + files.write(name, bytes) +
                  "\") is null ? \"refused\" : \"loaded\"));\n";
    }
    ScriptProcess engine(files.write("models.as", script + "    echo(\"every model tried\");\n}\n"), seconds(100));
    while (const std::optional<std::string> line = engine.readLine())
        if (line->ends_with("every model tried"))
            break;
    const std::optional<size_t> peak = engine.peakResidentBytes();
    kill(engine.id(), SIGINT);
    EXPECT_EQ(engine.wait().code, 0) << engine.output();

    EXPECT_THAT(engine.output(), HasSubstr("copies.fbx: refused"));
    EXPECT_THAT(engine.output(), HasSubstr("take.fbx: refused"));
    EXPECT_THAT(engine.output(), HasSubstr("Failed to read model: Loading the file needs more than"));
    ASSERT_TRUE(peak);
    if (PEAK_IS_THE_ENGINES) {
        EXPECT_LT(*peak, MAX_ENGINE_PEAK);
    }
}

} // namespace
} // namespace Zorvik::Test

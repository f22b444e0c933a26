#include "ModelLoad.h"
#include "Ratio.h"
#include "scene/Level.h"
#include "scene/Scene.h"
#include "support/FBXFile.h"
#include "support/Files.h"

#include <cmath>

namespace Zorvik::Bench {
namespace {

using Test::FBXFile;

Test::TempDir directory;

/// Rolling ground of 2 * `cells` * `cells` triangles, with a normal for each corner as exporters write them.
FBXFile::Records terrain(int32_t cells) {
    const int32_t side = cells + 1;
    FBXFile::Reals points;
    FBXFile::Reals uvs;
    for (int32_t i = 0; i < side * side; ++i) {
        const double x = i % side;
        const double y = i / side;
        points.insert(points.end(), {x, y, std::sin(x / 7) + std::sin(y / 11)});
        uvs.insert(uvs.end(), {x / cells, y / cells});
    }

    FBXFile::Ints corners;
    FBXFile::Ints uvIndices;
    FBXFile::Reals normals;
    for (int32_t cell = 0; cell < cells * cells; ++cell) {
        const int32_t first = cell + cell / cells;
        for (const int32_t point : {first, first + 1, first + side + 1, first, first + side + 1, first + side}) {
            corners.push_back(corners.size() % 3 == 2 ? ~point : point);
            uvIndices.push_back(point);
            const double x = -std::cos(points[3 * point] / 7) / 7;
            const double y = -std::cos(points[3 * point + 1] / 11) / 11;
            const double length = std::hypot(x, y, 1.0);
            normals.insert(normals.end(), {x / length, y / length, 1 / length});
        }
    }
    return FBXFile::polygons(points, corners,
                             {FBXFile::element("Normal", "ByPolygonVertex", normals),
                              FBXFile::element("UV", "ByPolygonVertex", uvs, uvIndices), FBXFile::materialSlots({0})});
}

const std::string& largeModel() {
    static const std::string path = [] {
        FBXFile file;
        file.material(file.mesh("Ground", terrain(500)), "Grass");
        return directory.write("ground.fbx", file.binary());
    }();
    return path;
}

/// The same ground as FBX 6 writes it, which leaves meshes in their nodes and connects objects by name.
const std::string& largeFBX6Model() {
    static const std::string path =
        directory.write("ground6.fbx", Test::fbx6MeshFile("Ground", terrain(500), "Grass").binary());
    return path;
}

/// Text keeps most of its numbers in arrays in FBX 7, and in plain lists in FBX 6.
const std::string& largeTextModel(bool fbx6) {
    static const std::string fbx7Path = [] {
        FBXFile file;
        file.material(file.mesh("Ground", terrain(500)), "Grass");
        return directory.write("ground-text.fbx", file.text());
    }();
    static const std::string fbx6Path =
        directory.write("ground6-text.fbx", Test::fbx6MeshFile("Ground", terrain(500), "Grass").text());
    return fbx6 ? fbx6Path : fbx7Path;
}

void fbxEngine(benchmark::State& state) {
    loadWithEngine(state, largeModel());
}

void fbx6Engine(benchmark::State& state) {
    loadWithEngine(state, largeFBX6Model());
}

void fbxText(benchmark::State& state) {
    loadWithEngine(state, largeTextModel(false));
}

void fbx6Text(benchmark::State& state) {
    loadWithEngine(state, largeTextModel(true));
}

void fbxAssimp(benchmark::State& state) {
    loadWithAssimp(state, largeModel());
}

/// Mostly small meshes, with some lights and locators, whose names come in no order.
std::string levelFile(int64_t nodeCount) {
    FBXFile file;
    for (int64_t i = 0; i < nodeCount; ++i) {
        const std::string name = "Node" + std::to_string(i * 7919 % nodeCount);
        const FBXFile::Properties place = {{"Lcl Translation", {double(i % 70 * 5), double(i / 70 * 5), 0}}};
        if (i % 10 == 0)
            file.node("Light", name, FBXFile::ROOT, place, {{"DecayStart", {3}}});
        else if (i % 10 == 1)
            file.node("Null", "ZLOC_" + name, FBXFile::ROOT, place);
        else
            file.material(file.mesh(name, terrain(2), FBXFile::ROOT, place), "Stone");
    }
    return directory.write("level.fbx", file.binary());
}

void level(benchmark::State& state) {
    const String path = levelFile(state.range());
    for (auto _ : state) {
        const auto scene = makeShared<Scene>();
        if (!makeShared<Level>(scene.get())->Load(path))
            return state.SkipWithError("The level didn't load");
    }
    state.SetItemsProcessed(state.iterations() * state.range());
}

/// A tree of `BONE_COUNT` bones, each turning and stretching for a minute, whose inherit type is `inheritType`.
std::string skeletonFile(int64_t inheritType) {
    constexpr int32_t BONE_COUNT = 64;
    constexpr int32_t BRANCHES = 4;
    FBXFile file;
    const auto layer = file.layer(file.stack("Walk", 0, 60));
    std::vector<FBXFile::Id> bones;
    for (int32_t i = 0; i < BONE_COUNT; ++i) {
        const FBXFile::Id parent = i == 0 ? FBXFile::ROOT : bones[(i - 1) / BRANCHES];
        bones.push_back(file.bone("Bone" + std::to_string(i), parent,
                                  {{"Lcl Translation", {0, 10, 0}},
                                   {"Lcl Scaling", {1, 1.0 + i % 3 * 0.25, 1}},
                                   {"InheritType", {double(inheritType)}}}));
        file.animate(layer, bones.back(), "Lcl Rotation", 'Z', {{0, 60}, {0, 90}});
        file.animate(layer, bones.back(), "Lcl Scaling", 'X', {{0, 60}, {1, 2}});
    }
    return directory.write("skeleton" + std::to_string(inheritType) + ".fbx", file.binary());
}

/// Baking is most of the load of a file that is mostly animation.
void fbxBake(benchmark::State& state) {
    loadWithEngine(state, skeletonFile(state.range()));
}

/// The same tree of bones, each turning and rising through a key a second for a minute, with flags `keyFlags`.
std::string keyedSkeletonFile(int64_t keyFlags) {
    constexpr int32_t BONE_COUNT = 64;
    constexpr int32_t BRANCHES = 4;
    constexpr int32_t SECONDS = 60;
    FBXFile file;
    const auto layer = file.layer(file.stack("Walk", 0, SECONDS));
    std::vector<FBXFile::Id> bones;
    for (int32_t i = 0; i < BONE_COUNT; ++i) {
        const FBXFile::Id parent = i == 0 ? FBXFile::ROOT : bones[(i - 1) / BRANCHES];
        bones.push_back(file.bone("Bone" + std::to_string(i), parent, {{"Lcl Translation", {0, 10, 0}}}));
        FBXFile::Curve curve;
        curve.flags = int32_t(keyFlags);
        for (int32_t second = 0; second <= SECONDS; ++second) {
            curve.seconds.push_back(second);
            curve.values.push_back(float((second * 37 + i * 11) % 90));
        }
        file.animate(layer, bones.back(), "Lcl Rotation", 'Z', curve);
        file.animate(layer, bones.back(), "Lcl Translation", 'Y', curve);
    }
    return directory.write("keyed" + std::to_string(keyFlags) + ".fbx", file.binary());
}

/// Automatic slopes are worked out once, when the curve is read, and so cost no more to sample than flat ones.
void fbxBakeKeys(benchmark::State& state) {
    loadWithEngine(state, keyedSkeletonFile(state.range()));
}

BENCHMARK(fbxEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(fbx6Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(fbxText)->Unit(benchmark::kMillisecond);
BENCHMARK(fbx6Text)->Unit(benchmark::kMillisecond);
BENCHMARK(fbxAssimp)->Unit(benchmark::kMillisecond);
BENCHMARK(fbxBake)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
// Cubic keys with user slopes of 0, and with automatic slopes.
BENCHMARK(fbxBakeKeys)->Arg(0x408)->Arg(0x8)->Unit(benchmark::kMillisecond);
BENCHMARK(level)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

const AtMost fbxTime{"FBX of 500,000 triangles, time / Assimp's", "fbxEngine", "fbxAssimp", 1.0};
const AtMost fbxMemory{"FBX of 500,000 triangles, peak memory / Assimp's", "fbxEngine", "fbxAssimp", 1.0, PEAK_MEMORY};
const AtMost bakeRrs{"Baking 64 bones that undo their parents' scaling / bones that don't", "fbxBake/2", "fbxBake/1",
                     3.0};
const AtMost bakeAutomatic{"Baking 64 bones of automatic keys / of flat keys", "fbxBakeKeys/8", "fbxBakeKeys/1032",
                           1.5};
const AtMost fbx6Time{"FBX 6 of 500,000 triangles, time / FBX 7's", "fbx6Engine", "fbxEngine", 1.2};
const AtMost fbx6TextTime{"FBX 6 text of 500,000 triangles, time / FBX 7 text's", "fbx6Text", "fbxText", 1.2};
const AtMost levelGrowth{"Level, cost per node at 5,000 / at 500", "level/5000", "level/500", 2.0};

} // namespace
} // namespace Zorvik::Bench

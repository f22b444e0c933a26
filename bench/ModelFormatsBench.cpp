/*
 * Times the engine against Assimp on a large 3DS file, a large MD5 model with its animation, and a
 * set of sample scenes. The large files are generated into a temporary directory on first use, and
 * their paths are kept in function-local statics, so both loaders get the same files and writing
 * them is never timed. The checks at the end compare load times and, for the generated files, peak
 * memory too.
 */
#include "ModelLoad.h"
#include "Ratio.h"
#include "core/String.h"
#include "support/A3DSFiles.h"
#include "support/AssimpReference.h"
#include "support/MD5Files.h"

#include <numeric>

namespace Zorvik {
namespace {

/// Rolling ground on a square grid.
struct Terrain {
    // Makes side * side vertices and 2 * (side - 1) * (side - 1) faces. A side of 256 is the
    // largest whose vertex numbers fit in 16 bits: the last is 65535.
    explicit Terrain(uint16_t side) {
        for (uint16_t row = 0; row < side; ++row) {
            for (uint16_t column = 0; column < side; ++column) {
                const Vector2 place(column, row);
                positions.emplace_back(place.x, place.y, std::sin(place.x * 0.3f) * std::cos(place.y * 0.2f));
                texCoords.push_back(place / side);
                // The vertex at an offset from the current one. With a side of 183, at row 1 and
                // column 1, the two faces are 0, 1, 184 and 0, 184, 183.
                const auto corner = [&](int right, int up) { return uint16_t((row + up) * side + column + right); };
                // The first row and column have no cell behind them, so they add vertices but no
                // faces.
                if (row > 0 && column > 0) {
                    faces.push_back({corner(-1, -1), corner(0, -1), corner(0, 0)});
                    faces.push_back({corner(-1, -1), corner(0, 0), corner(-1, 0)});
                }
            }
        }
    }

    std::vector<Vector3> positions;
    std::vector<Vector2> texCoords;
    std::vector<Test::A3DS::Face> faces;
};

Test::TempDir& directory() {
    static Test::TempDir instance;
    return instance;
}

/// As many faces as a mesh can have, in bands of two smoothing groups and of none.
std::string write3ds() {
    using namespace Test::A3DS;
    constexpr uint16_t FACE_COUNT = 65535;
    // The smallest side with enough faces: 182 would give 65,522, and 183 gives 66,248, of which
    // the resize drops the last 713.
    Terrain terrain(183);
    terrain.faces.resize(FACE_COUNT);
    std::vector<uint16_t> allFaces(FACE_COUNT);
    std::iota(allFaces.begin(), allFaces.end(), 0);
    std::vector<uint32_t> masks;
    // Bands of 5000 faces get the masks 0, 1, 2, 0 and so on: face 4999 has 0, face 5000 has 1 and
    // face 10000 has 2. As 1 and 2 share no bit, those bands are in different groups.
    for (const uint16_t face : allFaces)
        masks.push_back(face / 5000 % 3);

    // The material and smoothing groups go inside the faces' chunk, as they refer to those faces.
    // "Grass" must match the name of the material below.
    const std::string mesh = vertices(terrain.positions) + texCoords(terrain.texCoords) +
                             faces(terrain.faces, materialGroup("Grass", allFaces) + smoothingGroups(masks));
    return directory().write("terrain.3ds", file(material("Grass") + object("Terrain", mesh)));
}

constexpr int JOINTS = 100;
constexpr int FRAMES = 500;

/// `count` lines, each made by `line(index)`.
String lines(size_t count, auto line) {
    String text;
    for (int i = 0; i < int(count); ++i)
        text += concat('\t', line(i), '\n');
    return text;
}

/// 130,000 triangles, with two weights for each vertex.
String md5Mesh() {
    // 65,536 vertices and 130,050 triangles.
    const Terrain terrain(256);
    // Each joint's parent is the one before it, so the joints form a single chain; joint 0 gets
    // the parent -1, which marks the root.
    const auto joint = [](int i) { return concat("\"joint", i, "\"\t", i - 1, " ( 0 0 0.5 ) ( 0 0 0.1 )"); };
    const auto vertex = [&](int i) {
        // The last two numbers are the first weight and how many follow: vertex 7 has the weights
        // 14 and 15.
        return concat("vert ", i, " ( ", terrain.texCoords[i].x, ' ', terrain.texCoords[i].y, " ) ", 2 * i, " 2");
    };
    const auto triangle = [&](int i) {
        const auto [a, b, c] = terrain.faces[i];
        // Written in reverse, so the triangles wind the other way from the terrain's faces.
        return concat("tri ", i, ' ', int{c}, ' ', int{b}, ' ', int{a});
    };
    const auto weight = [&](int i) {
        // The counterpart of `vertex`: weights 14 and 15 both hold position 7, for joints 14 and
        // 15, and their halves add up to 1.
        const auto [x, y, z] = terrain.positions[i / 2];
        return concat("weight ", i, ' ', i % JOINTS, " 0.5 ( ", x, ' ', y, ' ', z, " )");
    };
    const auto list = [](const char* keyword, size_t count, auto line) {
        // The count in the header and the number of lines come from the same argument, so they
        // can't disagree.
        return concat("\n\t", keyword, ' ', count, '\n', lines(count, line));
    };
    return concat("MD5Version 10\ncommandline \"\"\n\nnumJoints ", JOINTS, "\nnumMeshes 1\n\njoints {\n",
                  lines(JOINTS, joint), "}\n\nmesh {\n\tshader \"skin\"\n",
                  list("numverts", terrain.positions.size(), vertex), list("numtris", terrain.faces.size(), triangle),
                  list("numweights", 2 * terrain.positions.size(), weight), "}\n");
}

String md5Animation() {
    // 63 has six bits set, one for each value that a joint takes from a frame; the last number is
    // where those values start. Joint 3 starts at 18.
    const auto joint = [](int i) { return concat("\"joint", i, "\"\t", i - 1, " 63 ", 6 * i); };
    // Bounds and base frame both have lines of two triples, so this serves for either.
    const auto pair = [](int) { return "( 0 0 0 ) ( 0.1 0.2 0.3 )"; };
    String text =
        concat("MD5Version 10\ncommandline \"\"\n\nnumFrames ", FRAMES, "\nnumJoints ", JOINTS,
               "\nframeRate 24\nnumAnimatedComponents ", 6 * JOINTS, "\n\nhierarchy {\n", lines(JOINTS, joint),
               "}\n\nbounds {\n", lines(FRAMES, pair), "}\n\nbaseframe {\n", lines(JOINTS, pair), "}\n");
    for (int frame = 0; frame < FRAMES; ++frame) {
        const auto pose = [&](int i) {
            // Three numbers of position, then three of rotation. The file leaves out a
            // quaternion's fourth component, which is derived from the others; with `value` within
            // 0.5 of zero their squares add up to at most 0.75, so it stays real.
            const float value = 0.5f * std::sin(float(frame + i));
            return concat(value, ' ', -value, " 0.5 ", value, ' ', value, ' ', -value);
        };
        text += concat("\nframe ", frame, " {\n", lines(JOINTS, pose), "}\n");
    }
    return text;
}

/// Assimp reads the animation that is named like the mesh, so both loaders read both.
std::string writeMD5() {
    Test::MD5Files files;
    files.wrapper = "mesh hero.md5mesh\nmtllib hero.mtl\nanim hero.md5anim\n";
    files.mesh = md5Mesh();
    // Lies beside the mesh under the same base name, which is how Assimp finds it; the engine gets
    // it from the wrapper's `anim` line.
    directory().write("models/hero.md5anim", md5Animation());
    return files.write(directory());
}

const std::string& a3dsPath() {
    static const std::string path = write3ds();
    return path;
}

const std::string& md5Path() {
    static const std::string path = writeMD5();
    return path;
}

void engine3ds(benchmark::State& state) {
    Bench::loadWithEngine(state, a3dsPath());
}

void assimp3ds(benchmark::State& state) {
    Bench::loadWithAssimp(state, a3dsPath());
}

void engineMD5(benchmark::State& state) {
    Bench::loadWithEngine(state, md5Path());
}

void assimpMD5(benchmark::State& state) {
    // The engine opens the wrapper, but Assimp needs the mesh file itself, whose name is the
    // wrapper's with "mesh" added.
    Bench::loadWithAssimp(state, md5Path() + "mesh");
}

/// Debian's samples of DAE and DXF files that load, large and small.
const std::vector<std::string>& sampleScenes() {
    static const std::vector<std::string> paths = [] {
        std::vector<std::string> all;
        for (const char* name : {"Collada/duck.dae", "Collada/COLLADA.dae", "Collada/teapots.DAE", "Collada/sphere.dae",
                                 "Collada/earthCylindrical.DAE", "Collada/teapot_instancenodes.DAE", "DXF/wuson.dxf"})
            all.push_back(Test::sampleModelPath(name));
        return all;
    }();
    return paths;
}

void engineSamples(benchmark::State& state) {
    // One iteration loads all seven files, so the largest of them weigh most in the time.
    Bench::loadWithEngine(state, sampleScenes());
}

void assimpSamples(benchmark::State& state) {
    Bench::loadWithAssimp(state, sampleScenes());
}

BENCHMARK(engine3ds)->Unit(benchmark::kMillisecond);
BENCHMARK(assimp3ds)->Unit(benchmark::kMillisecond);
BENCHMARK(engineMD5)->Unit(benchmark::kMillisecond);
BENCHMARK(assimpMD5)->Unit(benchmark::kMillisecond);
BENCHMARK(engineSamples)->Unit(benchmark::kMillisecond);
BENCHMARK(assimpSamples)->Unit(benchmark::kMillisecond);

const Bench::AtMost a3dsTime{"3DS of 65,535 faces / Assimp, time", "engine3ds", "assimp3ds", 1.0};
// Compares the counter that the load helpers set under this name, rather than the time.
const Bench::AtMost a3dsMemory{"3DS of 65,535 faces / Assimp, peak memory", "engine3ds", "assimp3ds", 1.0,
                               Bench::PEAK_MEMORY};
const Bench::AtMost md5Time{"Large MD5 / Assimp, time", "engineMD5", "assimpMD5", 1.0};
const Bench::AtMost samplesTime{"Sample DAE and DXF files / Assimp in the same process, time", "engineSamples",
                                "assimpSamples", 15.0};
const Bench::AtMost md5Memory{"Large MD5 / Assimp, peak memory", "engineMD5", "assimpMD5", 1.0, Bench::PEAK_MEMORY};

} // namespace
} // namespace Zorvik

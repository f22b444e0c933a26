#include "loaders/fbx/LoadBudget.h"

#include "core/String.h"
#include "loaders/fbx/assimp/ImportProcess.h"
#include "loaders/fbx/imported/ImportedScene.h"

#include <algorithm>
#include <utility>

namespace Zorvik {
namespace {

using namespace std::chrono;

// Well under a second of comparing face normals on any machine: a hull of 10,000 faces that all point apart, or any
// number of the few dozen faces that a collision hull is made of.
constexpr uint64_t HULL_STEPS = 300'000'000;

// Pairs of bodies that meet, times the bodies of the level: a few tenths of a second in the broad phase of the physics
// library while the bodies join the world, and in the first step after it: 1,200 bodies at one place, or 10,000 in
// piles of 10. A level's bodies, even side by side, each touch only a few others.
constexpr uint64_t BODY_WORK = 1'000'000'000;

// A fraction of a second of tests in any file, and far more than the polygons that a byte can describe need, unless
// each is cut many times over.
constexpr uint64_t EAR_TESTS_FOR_ANY_FILE = 100'000'000;
constexpr uint64_t EAR_TESTS_PER_FILE_BYTE = 256;

// What a copy of a mesh holds while it is built, for each vertex that it may end with and for each triangle: the
// vertex's attributes and its chain of normals; the triangle's corners in the cut polygons, in the copy, in the index
// list and in its material's group, and a normal record for each corner.
constexpr uint64_t BYTES_PER_VERTEX = 2 * sizeof(Vector3) + 8;
constexpr uint64_t BYTES_PER_TEXTURED_VERTEX = sizeof(Vector2) + 1;
constexpr uint64_t BYTES_PER_SKINNED_VERTEX = 2 * sizeof(Vector4) + 40;
constexpr uint64_t BYTES_PER_TRIANGLE = 3 * sizeof(uint32_t) * 3 + 2 * sizeof(uint32_t) + 3 * 32;

// Every file under this size may make the engine hold as much, since the engine's bound is the same for all of them.
constexpr uint64_t SMALL_FILE = uint64_t{1} << 20;

// The engine that runs the load, the file that it read and what each node and material holds besides its mesh come
// out of the bound too, and nothing counts them as they grow.
constexpr uint64_t ROOM_FOR_THE_ENGINE = uint64_t{64} << 20;

thread_local LoadBudget* currentLoad = nullptr;

String mebibytes(uint64_t bytes) {
    return String(static_cast<uint32_t>(bytes >> 20)) + " MiB";
}

} // namespace

LoadRefused::LoadRefused(const String& reason) : std::runtime_error(reason.c_str()) {}

LoadBudget::LoadBudget(uint64_t fileSize, Clock::time_point start)
    : memoryBound(ImportLimits::memoryFor(std::max(fileSize, SMALL_FILE))),
      bytesLeft(memoryBound - ROOM_FOR_THE_ENGINE),
      earTestsLeft(EAR_TESTS_FOR_ANY_FILE + EAR_TESTS_PER_FILE_BYTE * fileSize), hullStepsLeft(HULL_STEPS),
      bodyWorkLeft(BODY_WORK), deadline(start + TIME), outer(std::exchange(currentLoad, this)) {}

LoadBudget::~LoadBudget() {
    currentLoad = outer;
}

LoadBudget* LoadBudget::current() {
    return currentLoad;
}

void LoadBudget::takeBytes(uint64_t bytes) {
    if (bytes > bytesLeft)
        throw LoadRefused("Loading the file needs more than " + mebibytes(memoryBound));
    bytesLeft -= bytes;
}

void LoadBudget::giveBackBytes(uint64_t bytes) {
    bytesLeft += bytes;
}

uint64_t LoadBudget::bytesToBuild(const ImportedMesh& mesh) {
    uint64_t triangles = 0;
    uint32_t first = 0;
    for (const uint32_t end : mesh.polygonEnds) {
        triangles += end - first > 2 ? end - first - 2 : 0;
        first = end;
    }
    uint64_t perVertex = BYTES_PER_VERTEX;
    if (mesh.texCoords)
        perVertex += BYTES_PER_TEXTURED_VERTEX;
    if (mesh.tangents)
        perVertex += sizeof(Vector3);
    if (mesh.binormals)
        perVertex += sizeof(Vector3);
    if (mesh.colors)
        perVertex += sizeof(Color);
    if (mesh.skin)
        perVertex += BYTES_PER_SKINNED_VERTEX;
    // Each corner may get a vertex of its own, at a seam or a crease.
    const uint64_t vertices = mesh.controlPoints.size() + 3 * triangles;
    return vertices * perVertex + triangles * BYTES_PER_TRIANGLE;
}

void LoadBudget::refuseEarTests() {
    throw LoadRefused("Cutting the polygons into triangles takes more work than a file of this size can account for");
}

void LoadBudget::takeBodyPairs(uint64_t pairs, uint64_t bodies) {
    if (pairs > bodyPairsFor(bodies))
        throw LoadRefused("The bodies of the level overlap in more pairs than one load may make");
    bodyWorkLeft -= pairs * bodies;
}

void LoadBudget::checkTime() const {
    if (Clock::now() > deadline)
        throw LoadRefused(String("Loading the file takes longer than ",
                                 String(static_cast<uint32_t>(duration_cast<seconds>(TIME).count())), " s"));
}

} // namespace Zorvik

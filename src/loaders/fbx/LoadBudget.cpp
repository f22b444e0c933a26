#include "loaders/fbx/LoadBudget.h"

#include "core/String.h"
#include "loaders/fbx/assimp/ImportProcess.h"
#include "loaders/fbx/imported/ImportedScene.h"

#include <algorithm>

namespace Zorvik {
namespace {

using namespace std::chrono;

// Room for one hull of 15,000 triangles in any file, and for one of 800 with every node that an exporter writes.
constexpr uint64_t HULL_STEPS_FOR_ANY_FILE = 1'000'000'000;
constexpr uint64_t HULL_STEPS_PER_FILE_BYTE = 8192;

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

// The engine that runs the load, the file that it read and what each node and material holds besides its mesh come
// out of the bound too, and nothing counts them as they grow.
constexpr uint64_t ROOM_FOR_THE_ENGINE = uint64_t{64} << 20;

String mebibytes(uint64_t bytes) {
    return String(static_cast<uint32_t>(bytes >> 20)) + " MiB";
}

} // namespace

HullBudget::HullBudget(uint64_t fileSize) : stepsLeft(HULL_STEPS_FOR_ANY_FILE + HULL_STEPS_PER_FILE_BYTE * fileSize) {}

bool HullBudget::take(uint64_t triangleCount, uint64_t vertexCount) {
    const uint64_t steps = triangleCount * (triangleCount + vertexCount);
    if (steps > stepsLeft)
        return false;
    stepsLeft -= steps;
    return true;
}

LoadRefused::LoadRefused(const String& reason) : std::runtime_error(reason.c_str()) {}

LoadBudget::LoadBudget(uint64_t fileSize, uint64_t importBytes, Clock::time_point start)
    : hulls(fileSize), memoryBound(ImportLimits::memoryFor(fileSize)), bytesLeft(memoryBound - ROOM_FOR_THE_ENGINE),
      earTestsLeft(EAR_TESTS_FOR_ANY_FILE + EAR_TESTS_PER_FILE_BYTE * fileSize), deadline(start + TIME) {
    takeBytes(importBytes);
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

void LoadBudget::checkTime() const {
    if (Clock::now() > deadline)
        throw LoadRefused(String("Loading the file takes longer than ",
                                 String(static_cast<uint32_t>(duration_cast<seconds>(TIME).count())), " s"));
}

} // namespace Zorvik

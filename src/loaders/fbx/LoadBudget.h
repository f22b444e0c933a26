#pragma once

#include <chrono>
#include <cstdint>
#include <stdexcept>

namespace Zorvik {

class String;
struct ImportedMesh;

/// What the convex shapes of one file may cost to make. Each face of a `Convex` is held against all of its other faces
/// and all of its vertices, and any number of nodes may show it.
class HullBudget {
public:
    explicit HullBudget(uint64_t fileSize);

    /// False, with nothing taken, if there is too little left for such a hull.
    [[nodiscard]] bool take(uint64_t triangleCount, uint64_t vertexCount);

private:
    uint64_t stepsLeft;
};

/// How a load gives up when its budget has run out. It never gets past the loader.
struct LoadRefused : std::runtime_error {
    explicit LoadRefused(const String& reason);
};

/// What one load of an FBX, DAE or DXF file may take in the engine: memory, ear tests for cutting polygons into
/// triangles, and time. Any number of nodes may show one mesh, each with a copy of its own, so what the readers build
/// grows with counts in the file and not only with its size. The memory is the bound of the import process, which the
/// import's own share counts against, and what the readers build takes from it less room for the engine itself: the
/// load as a whole keeps to it.
class LoadBudget {
public:
    using Clock = std::chrono::steady_clock;

    /// Everything that a load does, its import process's time included.
    static constexpr std::chrono::milliseconds TIME{10000};

    /// For a file of `fileSize` bytes whose load began at `start`, and whose import already took `importBytes`.
    LoadBudget(uint64_t fileSize, uint64_t importBytes, Clock::time_point start);

    /// Throws a `LoadRefused` if there isn't so much left.
    void takeBytes(uint64_t bytes);
    void giveBackBytes(uint64_t bytes);

    /// What building a copy of the mesh may take at most, its passing needs included.
    [[nodiscard]] static uint64_t bytesToBuild(const ImportedMesh& mesh);

    /// The ear tests that are left, for a triangulation to take from.
    [[nodiscard]] uint64_t& earTests() { return earTestsLeft; }
    /// Throws a `LoadRefused`: cutting the polygons took every test there was.
    [[noreturn]] static void refuseEarTests();

    /// Throws a `LoadRefused` once the load has taken its time.
    void checkTime() const;

    HullBudget hulls;

private:
    uint64_t memoryBound;
    uint64_t bytesLeft;
    uint64_t earTestsLeft;
    Clock::time_point deadline;
};

} // namespace Zorvik

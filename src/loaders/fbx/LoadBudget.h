#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <stdexcept>

namespace Zorvik {

class String;
struct ImportedMesh;

/// How a load gives up when its budget has run out. It never gets past the loader.
struct LoadRefused : std::runtime_error {
    explicit LoadRefused(const String& reason);
};

/// What one load of a model or level file may take in the engine: memory, and the work that the engine does on what
/// the file describes, counted, so that a file has one outcome on every machine. Any number of nodes may show one mesh,
/// each with a copy of its own, so what the readers build grows with counts in the file and not only with its size.
///
/// The memory is what the engine itself holds for the load: what the readers decode and build, each charged when it is
/// made. An import process has a limit of its own and ends before the engine builds anything, so only the scene that
/// it sends back is charged. The clock is only a backstop, for the import process, whose work can't be counted, and
/// for what nothing counts.
///
/// While it lives, a budget is the current load of the thread that made it, so that code which the load reaches
/// without being handed the budget, such as a file's parser or the reader of an MD5 file's animations, can charge
/// it. A load runs on one thread; one that starts inside another is current until it ends.
class LoadBudget {
public:
    using Clock = std::chrono::steady_clock;

    /// Everything that a load does, its import process's time included.
    static constexpr std::chrono::milliseconds TIME{10000};

    /// For a file of `fileSize` bytes whose load began at `start`.
    LoadBudget(uint64_t fileSize, Clock::time_point start);
    ~LoadBudget();
    LoadBudget(const LoadBudget&) = delete;
    LoadBudget& operator=(const LoadBudget&) = delete;

    /// The innermost load that runs on the calling thread, or null.
    [[nodiscard]] static LoadBudget* current();

    /// Throws a `LoadRefused` if there isn't so much left.
    void takeBytes(uint64_t bytes);
    void giveBackBytes(uint64_t bytes);

    /// What building a copy of the mesh may take at most, its passing needs included.
    [[nodiscard]] static uint64_t bytesToBuild(const ImportedMesh& mesh);

    /// The ear tests that are left, for a triangulation to take from.
    [[nodiscard]] uint64_t& earTests() { return earTestsLeft; }
    /// Throws a `LoadRefused`: cutting the polygons took every test there was.
    [[noreturn]] static void refuseEarTests();

    /// The steps that are left for building the face normals of convex shapes.
    [[nodiscard]] uint64_t& hullSteps() { return hullStepsLeft; }

    /// Throws a `LoadRefused` if a level's `bodies` meet in too many `pairs` for one load. The physics library's broad
    /// phase does work for each pair of bodies whose bounds meet, static ones too, as each joins the world and again in
    /// its first step, and more for each of them the more bodies there are, as its tree of bounds grows deep over
    /// bodies that overlap: in piles, about a second for each billion of pairs times bodies.
    void takeBodyPairs(uint64_t pairs, uint64_t bodies);
    /// The most pairs in which so many bodies may meet.
    [[nodiscard]] uint64_t bodyPairsFor(uint64_t bodies) const { return bodyWorkLeft / std::max<uint64_t>(bodies, 1); }

    /// Throws a `LoadRefused` once the load has taken its time.
    void checkTime() const;

private:
    uint64_t memoryBound;
    uint64_t bytesLeft;
    uint64_t earTestsLeft;
    uint64_t hullStepsLeft;
    uint64_t bodyWorkLeft;
    Clock::time_point deadline;
    LoadBudget* outer;
};

} // namespace Zorvik

/*
 * Loads models with the engine or with Assimp under one shared procedure: a first, untimed load
 * gives the peak memory, and the timed loop then repeats it. The forms that take one path pass it
 * on as a list of one.
 */
#include "ModelLoad.h"

#include "render/Model.h"
#include "scene/resources/ResourcePool.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <malloc.h>

#include <algorithm>
#include <fstream>

namespace Zorvik::Bench {
namespace {

double residentPeakBytes() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word && word != "VmHWM:") {
    }
    // Stays 0 if the entry was never found, since the stream has failed by then.
    double kilobytes = 0.0;
    status >> kilobytes;
    return kilobytes * 1024.0;
}

/// Freed memory goes back to the system first, or a load could reuse it unseen.
void resetResidentPeak() {
    malloc_trim(0);
    // Writing 5 sets the process's peak back to its present resident size. The temporary stream
    // closes, and so flushes, at the end of the statement.
    std::ofstream("/proc/self/clear_refs") << "5";
}

void measure(benchmark::State& state, auto load) {
    resetResidentPeak();
    const double before = residentPeakBytes();
    if (!load())
        return state.SkipWithError("The file didn't load");
    // The peak outlasts the model, which is already freed. For several files it shows the most
    // held at once, not their sum.
    state.counters[PEAK_MEMORY] = residentPeakBytes() - before;

    for (auto _ : state)
        load();
}

} // namespace

void loadWithEngine(benchmark::State& state, const std::string& path) {
    loadWithEngine(state, std::vector{path});
}

void loadWithAssimp(benchmark::State& state, const std::string& path) {
    loadWithAssimp(state, std::vector{path});
}

void loadWithEngine(benchmark::State& state, const std::vector<std::string>& paths) {
    measure(state, [&] {
        // A new pool for each path, so no load can be answered from an earlier one's cache. The
        // first failure ends the search.
        return std::ranges::all_of(
            paths, [](const std::string& path) { return bool(makeShared<ResourcePool>()->getModel(path)); });
    });
}

void loadWithAssimp(benchmark::State& state, const std::vector<std::string>& paths) {
    measure(state, [&] {
        return std::ranges::all_of(paths, [](const std::string& path) {
            // The importer owns the scene and frees it at the end of this expression, so the
            // result is only compared with null.
            return Assimp::Importer().ReadFile(path, aiProcess_JoinIdenticalVertices) != nullptr;
        });
    });
}

} // namespace Zorvik::Bench

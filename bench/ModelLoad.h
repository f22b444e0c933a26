#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

/// The bodies of benchmarks that load a model file. Both set the counter `PEAK_MEMORY` to how many bytes the process's
/// resident memory rises by during one load.
namespace Zorvik::Bench {

constexpr const char* PEAK_MEMORY = "peak_bytes";

/// Through a new resource pool each time.
void loadWithEngine(benchmark::State& state, const std::string& path);

/// Imports the file and joins its vertices.
void loadWithAssimp(benchmark::State& state, const std::string& path);

/// Each of the files in turn, in one iteration.
void loadWithEngine(benchmark::State& state, const std::vector<std::string>& paths);
void loadWithAssimp(benchmark::State& state, const std::vector<std::string>& paths);

} // namespace Zorvik::Bench

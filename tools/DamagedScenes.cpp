// Loads damaged copies of DAE and DXF files through a resource pool, as a game would, and checks that each load keeps
// to the limits of the import process and that the engine goes on loading afterwards.
//
//     damaged_scenes SAMPLE_DIRECTORY COPIES [SEED]
//
// The damage is seeded, so a run can be repeated. Ends with 1 if any load broke a limit.

#include "loaders/fbx/assimp/ImportProcess.h"
#include "render/Model.h"
#include "scene/resources/ResourcePool.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace Zorvik;
using namespace std::chrono;
namespace fs = std::filesystem;

constexpr uint8_t EXTREMES[] = {0x00, 0x01, 0x7F, 0x80, 0xFF, '<', '>', '"', '-', '.', ' '};

std::vector<fs::path> samplesIn(const fs::path& directory) {
    std::vector<fs::path> samples;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(directory)) {
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
        if (entry.is_regular_file() && (extension == ".dae" || extension == ".dxf"))
            samples.push_back(entry.path());
    }
    std::sort(samples.begin(), samples.end());
    return samples;
}

std::string contentsOf(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), {}};
}

/// Overwrites a few short runs, cuts the file or doubles a piece of it.
std::string damaged(std::string file, std::mt19937& random) {
    if (file.empty())
        return file;
    switch (random() % 8) {
    case 0: return file.substr(0, random() % file.size());
    case 1: {
        const size_t start = random() % file.size();
        return file.insert(start, file.substr(start, 1 + random() % 64));
    }
    default:
        for (unsigned runs = 1 + random() % 3; runs > 0; --runs) {
            const size_t start = random() % file.size();
            const size_t length = std::min<size_t>(1u << random() % 3, file.size() - start);
            const auto value = char(random() % 2 ? random() : EXTREMES[random() % std::size(EXTREMES)]);
            file.replace(start, length, length, value);
        }
        return file;
    }
}

struct Tally {
    unsigned loaded = 0;
    unsigned refused = 0;
    unsigned overLimit = 0;
    milliseconds worstTime{0};
    uint64_t worstPeak = 0;
    std::string worstTimeCase;
    std::string worstPeakCase;
};

} // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> exitCode = serveImportIfAsked())
        return *exitCode;
    if (argc < 3) {
        std::fprintf(stderr, "Usage: %s SAMPLE_DIRECTORY COPIES [SEED]\n", argv[0]);
        return 2;
    }
    const std::vector<fs::path> samples = samplesIn(argv[1]);
    const unsigned copies = std::strtoul(argv[2], nullptr, 10);
    const unsigned seed = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 1;
    if (samples.empty())
        return 2;

    std::vector<std::string> contents;
    for (const fs::path& sample : samples)
        contents.push_back(contentsOf(sample));
    const fs::path work = fs::temp_directory_path() / ("damaged_scenes." + std::to_string(getpid()));
    fs::create_directories(work);

    std::mt19937 random(seed);
    Tally tally;
    for (unsigned copy = 0; copy < copies; ++copy) {
        const size_t which = random() % samples.size();
        const std::string file = damaged(contents[which], random);
        const fs::path path = work / ("copy" + samples[which].extension().string());
        std::ofstream(path, std::ios::binary) << file;

        forgetImportUsage();
        const auto start = steady_clock::now();
        const bool loaded = bool(makeShared<ResourcePool>()->getModel(path.c_str()));
        const auto time = duration_cast<milliseconds>(steady_clock::now() - start);
        const ImportUsage usage = lastImportUsage();

        ++(loaded ? tally.loaded : tally.refused);
        std::ostringstream name;
        name << "copy " << copy << " of " << samples[which].filename().string();
        if (time > ImportLimits::TIME + 1s || usage.peakBytes > ImportLimits::memoryFor(file.size())) {
            ++tally.overLimit;
            std::fprintf(stderr, "over a limit: %s, %lld ms, %llu MiB\n", name.str().c_str(),
                         static_cast<long long>(time.count()), static_cast<unsigned long long>(usage.peakBytes >> 20));
        }
        if (time > tally.worstTime) {
            tally.worstTime = time;
            tally.worstTimeCase = name.str();
        }
        if (usage.peakBytes > tally.worstPeak) {
            tally.worstPeak = usage.peakBytes;
            tally.worstPeakCase = name.str();
        }
    }

    unsigned intact = 0;
    for (const fs::path& sample : samples)
        intact += bool(makeShared<ResourcePool>()->getModel(sample.c_str()));
    fs::remove_all(work);

    std::fprintf(stderr,
                 "%u damaged copies of %zu samples, seed %u: %u loaded, %u refused, %u over a limit\n"
                 "worst time %lld ms (%s)\nworst peak of an import process %.1f MiB (%s)\n"
                 "afterwards %u of the %zu intact samples loaded\n",
                 copies, samples.size(), seed, tally.loaded, tally.refused, tally.overLimit,
                 static_cast<long long>(tally.worstTime.count()), tally.worstTimeCase.c_str(),
                 static_cast<double>(tally.worstPeak) / (1 << 20), tally.worstPeakCase.c_str(), intact, samples.size());
    return tally.overLimit == 0 ? 0 : 1;
}

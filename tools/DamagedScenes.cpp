// Loads damaged copies of DAE and DXF files through a resource pool, as a game would, and checks that each load keeps
// to its limits, in the import process and in the engine, and that the engine goes on loading afterwards.
//
//     damaged_scenes SAMPLE_DIRECTORY COPIES [SEED]
//     damaged_scenes FILE...
//
// The damage is seeded, so a run can be repeated. Given files, it loads each once and tells what it took. Ends with 1
// if any load broke a limit.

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

#include <malloc.h>
#include <unistd.h>

namespace {

using namespace Zorvik;
using namespace std::chrono;
namespace fs = std::filesystem;

/// What the engine's own process may take for one file under 1 MB, besides its import process, and for how long one
/// load may hold it.
constexpr uint64_t ENGINE_PEAK_LIMIT = uint64_t{300} << 20;
constexpr milliseconds LOAD_TIME_LIMIT{10000};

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

uint64_t ownPeakBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string word; status >> word;)
        if (word == "VmHWM:") {
            uint64_t kilobytes = 0;
            status >> kilobytes;
            return kilobytes << 10;
        }
    return 0;
}

/// What one load took: the whole of it in the engine, and the part in the import process.
struct Usage {
    bool loaded = false;
    milliseconds time{0};
    uint64_t enginePeak = 0;
    ImportUsage import;
};

Usage load(const fs::path& path) {
    // Memory that earlier loads freed goes back first, or this one could reuse it unseen.
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    forgetImportUsage();
    const auto start = steady_clock::now();
    Usage usage;
    usage.loaded = bool(makeShared<ResourcePool>()->getModel(path.c_str()));
    usage.time = duration_cast<milliseconds>(steady_clock::now() - start);
    usage.enginePeak = ownPeakBytes();
    usage.import = lastImportUsage();
    return usage;
}

double mebibytes(uint64_t bytes) {
    return static_cast<double>(bytes) / (1 << 20);
}

bool isOverALimit(const Usage& usage, uint64_t fileSize) {
    return usage.time > LOAD_TIME_LIMIT || usage.import.peakBytes > ImportLimits::memoryFor(fileSize) ||
           (fileSize < (uint64_t{1} << 20) && usage.enginePeak > ENGINE_PEAK_LIMIT);
}

/// One line for each file.
int tellEach(int count, char** paths) {
    bool anyOverALimit = false;
    std::fprintf(stderr, "%-40s %-8s %9s %9s %11s %11s\n", "file", "result", "load ms", "import ms", "engine MiB",
                 "import MiB");
    for (int i = 0; i < count; ++i) {
        const Usage usage = load(paths[i]);
        const bool overALimit = isOverALimit(usage, fs::file_size(paths[i]));
        anyOverALimit = anyOverALimit || overALimit;
        std::fprintf(stderr, "%-40s %-8s %9lld %9lld %11.1f %11.1f%s\n", fs::path(paths[i]).filename().c_str(),
                     usage.loaded ? "loaded" : "refused", static_cast<long long>(usage.time.count()),
                     static_cast<long long>(usage.import.time.count()), mebibytes(usage.enginePeak),
                     mebibytes(usage.import.peakBytes), overALimit ? "  over a limit" : "");
    }
    return anyOverALimit ? 1 : 0;
}

/// The worst of one measure, and the copy that had it.
template <class T>
struct Worst {
    void offer(T candidate, const std::string& name) {
        if (candidate > value) {
            value = candidate;
            where = name;
        }
    }

    T value{};
    std::string where;
};

struct Tally {
    unsigned loaded = 0;
    unsigned refused = 0;
    unsigned overLimit = 0;
    Worst<milliseconds> time;
    Worst<milliseconds> importTime;
    Worst<uint64_t> enginePeak;
    Worst<uint64_t> importPeak;
};

} // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> exitCode = serveImportIfAsked())
        return *exitCode;
    if (argc >= 2 && fs::is_regular_file(argv[1]))
        return tellEach(argc - 1, argv + 1);
    if (argc < 3) {
        std::fprintf(stderr, "Usage: %s SAMPLE_DIRECTORY COPIES [SEED]\n       %s FILE...\n", argv[0], argv[0]);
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

        const Usage usage = load(path);
        ++(usage.loaded ? tally.loaded : tally.refused);
        std::ostringstream name;
        name << "copy " << copy << " of " << samples[which].filename().string();
        if (isOverALimit(usage, file.size())) {
            ++tally.overLimit;
            std::fprintf(stderr, "over a limit: %s, %lld ms, engine %.1f MiB, import process %.1f MiB\n",
                         name.str().c_str(), static_cast<long long>(usage.time.count()), mebibytes(usage.enginePeak),
                         mebibytes(usage.import.peakBytes));
        }
        tally.time.offer(usage.time, name.str());
        tally.importTime.offer(usage.import.time, name.str());
        tally.enginePeak.offer(usage.enginePeak, name.str());
        tally.importPeak.offer(usage.import.peakBytes, name.str());
    }

    unsigned intact = 0;
    for (const fs::path& sample : samples)
        intact += bool(makeShared<ResourcePool>()->getModel(sample.c_str()));
    fs::remove_all(work);

    std::fprintf(stderr,
                 "%u damaged copies of %zu samples, seed %u: %u loaded, %u refused, %u over a limit\n"
                 "worst time of a load %lld ms (%s), of an import process %lld ms (%s)\n"
                 "worst peak of the engine %.1f MiB (%s), of an import process %.1f MiB (%s)\n"
                 "afterwards %u of the %zu intact samples loaded\n",
                 copies, samples.size(), seed, tally.loaded, tally.refused, tally.overLimit,
                 static_cast<long long>(tally.time.value.count()), tally.time.where.c_str(),
                 static_cast<long long>(tally.importTime.value.count()), tally.importTime.where.c_str(),
                 mebibytes(tally.enginePeak.value), tally.enginePeak.where.c_str(), mebibytes(tally.importPeak.value),
                 tally.importPeak.where.c_str(), intact, samples.size());
    return tally.overLimit == 0 ? 0 : 1;
}

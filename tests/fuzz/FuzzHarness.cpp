/*
 * Holds the one harness that all inputs of a process share, and writes the seed files when asked
 * to.
 */
#include "FuzzHarness.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace Zorvik::Fuzz {

ResourcePool& Harness::freshPool() {
    pool = makeShared<ResourcePool>();
    return *pool;
}

Harness& harness() {
    static Harness instance;
    return instance;
}

void handleSeedOption(int argc, char** argv, std::vector<std::string> (*makeSeeds)()) {
    // The option counts only as the first argument; other command lines are left to libFuzzer.
    if (argc < 3 || std::string_view(argv[1]) != "--write-seeds")
        return;
    const std::filesystem::path target = argv[2];
    std::filesystem::create_directories(target);
    const std::vector<std::string> seeds = makeSeeds();
    for (size_t i = 0; i < seeds.size(); ++i)
        std::ofstream(target / ("seed-" + std::to_string(i)), std::ios::binary) << seeds[i];
    std::cout << seeds.size() << " seeds written to " << target.string() << '\n';
    // Ends the process before any fuzzing starts.
    std::exit(EXIT_SUCCESS);
}

} // namespace Zorvik::Fuzz

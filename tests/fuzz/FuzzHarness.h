#pragma once

#include "scene/resources/ResourcePool.h"
#include "support/Files.h"
#include "support/LogCapture.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The shared part of the file-reader fuzzers. Each writes its input as one or more files of its format into a directory
// of its own, and reads them through a resource pool as a game would.
//
//   <fuzzer> --write-seeds DIR    writes a few files of its format to start a corpus from, and ends
//   <fuzzer> [libFuzzer options] CORPUS...

namespace Zorvik::Fuzz {

struct Harness {
    /// A new pool, which has no model of an earlier input to copy instead of reading the file.
    ResourcePool& freshPool();

    Test::TempDir directory;
    Test::LogCapture log; // Keeps the console quiet, and the run fast.
    SharedPtr<ResourcePool> pool;
};

/// Made on first use, after `main` has started.
[[nodiscard]] Harness& harness();

[[nodiscard]] inline std::string_view bytesOf(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// Handles "--write-seeds DIR" with the files that `makeSeeds` gives, which it then writes as DIR/seed-N.
void handleSeedOption(int argc, char** argv, std::vector<std::string> (*makeSeeds)());

} // namespace Zorvik::Fuzz

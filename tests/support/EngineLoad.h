#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace Zorvik::Test {

/// What the real executable made of loading one file from a script, in an engine of its own.
struct EngineLoad {
    bool loaded = false;
    std::chrono::milliseconds time{0}; ///< Of the load alone.
    size_t peakBytes = 0;              ///< Of the engine's own process, idle start included.
    std::string output;

    /// How many lines of the output hold `text`.
    [[nodiscard]] size_t linesWith(const std::string& text) const;
};

enum class LoadAs { Model, Level };

/// Loads `path` through a resource pool, or as a level, and ends the engine. A load that takes longer than `timeLimit`
/// ends the engine too, and counts as not loaded.
[[nodiscard]] EngineLoad loadInOwnEngine(const std::string& path, LoadAs as = LoadAs::Model,
                                         std::chrono::seconds timeLimit = std::chrono::seconds(60));

} // namespace Zorvik::Test

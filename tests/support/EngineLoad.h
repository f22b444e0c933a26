#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace Zorvik::Test {

/// The most that the engine's process may reach while it loads a file under a megabyte.
constexpr size_t MAX_ENGINE_PEAK = size_t{300} << 20;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Freed memory is held back for a while and every block has guards around it, so the process's peak isn't what the
// engine holds. The import process is larger too, and may break its own limit, with this error, before the engine
// builds anything.
constexpr bool PEAK_IS_THE_ENGINES = false;
constexpr const char* LARGER_IMPORT = "Failed to initialize fbxImporter: Importing the file needs more than";
#else
constexpr bool PEAK_IS_THE_ENGINES = true;
constexpr const char* LARGER_IMPORT = nullptr;
#endif

/// What the real executable made of loading one file from a script, in an engine of its own.
struct EngineLoad {
    bool loaded = false;
    std::chrono::milliseconds time{0}; ///< Of the load alone.
    /// Of the frames after a level that is played, the one after the load included, or of as many of them as come
    /// within a step of the physics.
    std::chrono::milliseconds longestFrame{0};
    int frames = 0; ///< Of a played level, that took a step.
    /// Whether a ray along the x axis of a played level, at y = z = 0.5, meets a body after the load.
    bool bodyAlongX = false;
    size_t peakBytes = 0; ///< Of the engine's own process, idle start included.
    std::string output;

    /// How many lines of the output hold `text`.
    [[nodiscard]] size_t linesWith(const std::string& text) const;
};

/// A played level's scene is given to the engine, which runs it until its physics has taken `PLAYED_STEPS` steps.
enum class LoadAs { Model, Level, PlayedLevel };

constexpr int PLAYED_STEPS = 60;

/// Loads `path` through a resource pool, or as a level, and ends the engine. A load that takes longer than `timeLimit`
/// ends the engine too, and counts as not loaded.
[[nodiscard]] EngineLoad loadInOwnEngine(const std::string& path, LoadAs as = LoadAs::Model,
                                         std::chrono::seconds timeLimit = std::chrono::seconds(60));

/// As `loadInOwnEngine`, for a script's condition, which may use the `ResourcePool pool`: loaded when it holds.
[[nodiscard]] EngineLoad evaluateInOwnEngine(const std::string& condition,
                                             std::chrono::seconds timeLimit = std::chrono::seconds(60));

} // namespace Zorvik::Test

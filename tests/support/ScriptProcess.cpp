/*
 * Gives the engine a temporary tree to run in: the settings are written and the repository's
 * folders linked before the process starts there.
 */
#include "support/ScriptProcess.h"

#include <filesystem>

namespace Zorvik::Test {

namespace {

namespace fs = std::filesystem;

/// Returns the working directory.
std::string prepare(TempDir& root, const std::string& scriptPath, const std::string& settings) {
    // The script's path is made absolute because the engine runs in another directory.
    root.write("build/bin/config.ini", readFile(ZORVIK_BIN_DIR "/config.ini") + "\n[General]\nMainScript = " +
                                           fs::absolute(scriptPath).string() + "\n" + settings);
    for (const char* folder : {"Assets", "Scripts", "tests"})
        fs::create_directory_symlink(sourcePath(folder), root.path(folder));
    return root.path("build/bin");
}

} // namespace

std::vector<std::string> engineCommand(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), ZORVIK_BIN_DIR "/zorvik");
    return arguments;
}

// TempDir is the first base, so it exists before prepare writes into it and outlives ChildProcess
// on destruction.
ScriptProcess::ScriptProcess(const std::string& scriptPath, std::chrono::seconds timeLimit,
                             const std::vector<std::string>& arguments, const std::string& settings)
    : ChildProcess(engineCommand(arguments), prepare(*this, scriptPath, settings), timeLimit) {}

} // namespace Zorvik::Test

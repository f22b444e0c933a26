#pragma once

#include "support/ChildProcess.h"
#include "support/Files.h"

namespace Zorvik::Test {

/// The command that starts the `zorvik` executable of this build.
[[nodiscard]] std::vector<std::string> engineCommand(std::vector<std::string> arguments = {});

/// The real `zorvik` executable, running one script. It works in a directory of its own, with the default settings,
/// from which ../../Assets, ../../Scripts and ../../tests are the repository's. A test program that uses this must
/// depend on the `zorvik` target.
class ScriptProcess : private TempDir, public ChildProcess {
public:
    /// `settings` is appended to config.ini, where a later value overrides an earlier one.
    explicit ScriptProcess(const std::string& scriptPath, std::chrono::seconds timeLimit = TIME_LIMIT,
                           const std::vector<std::string>& arguments = {}, const std::string& settings = {});

    [[nodiscard]] std::string workingDirectory() const { return path("build/bin"); }
};

} // namespace Zorvik::Test

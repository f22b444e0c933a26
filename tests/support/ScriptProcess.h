#pragma once

#include "support/Files.h"

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace Zorvik::Test {

/// The real `zorvik` executable, running one script. It works in a directory of its own, with the default settings,
/// from which ../../Assets, ../../Scripts and ../../tests are the repository's. A test program that uses this must
/// depend on the `zorvik` target.
class ScriptProcess {
public:
    struct Exit {
        int code = 0;
        /// The signal that ended the process, or 0.
        int signal = 0;
        bool timedOut = false;
    };

    /// `settings` is appended to config.ini, where a later value overrides an earlier one.
    explicit ScriptProcess(const std::string& scriptPath, std::chrono::seconds timeLimit = std::chrono::seconds(100),
                           const std::vector<std::string>& arguments = {}, const std::string& settings = {});
    ScriptProcess(const ScriptProcess&) = delete;
    ScriptProcess& operator=(const ScriptProcess&) = delete;
    /// Kills the process if it still runs.
    ~ScriptProcess();

    /// Waits for the next line of standard output or error. Nothing, once the process has ended or run out of time.
    std::optional<std::string> readLine();

    /// Skips lines up to the first that contains `text`. False when there is none.
    bool readUntil(std::string_view text);

    /// Reads the remaining output and waits for the end. A process that runs out of time is killed.
    Exit wait();

    [[nodiscard]] pid_t id() const { return process; }
    [[nodiscard]] std::string workingDirectory() const { return directory.path("build/bin"); }
    /// Every line that has been read.
    [[nodiscard]] const std::string& output() const { return transcript; }

private:
    bool readMore();

    TempDir directory;
    std::chrono::steady_clock::time_point deadline;
    pid_t process = 0;
    int terminal = -1;
    bool timedOut = false;
    std::optional<Exit> exit;
    std::string unread;
    std::string transcript;
};

} // namespace Zorvik::Test

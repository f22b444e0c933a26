#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace Zorvik::Test {

/// A program that runs beside the test, whose output is read line by line.
class ChildProcess {
public:
    struct Exit {
        int code = 0;
        /// The signal that ended the process, or 0.
        int signal = 0;
        bool timedOut = false;
    };

    static constexpr std::chrono::seconds TIME_LIMIT{100};

    /// `command` is the program, which is looked for on the PATH, and its arguments.
    explicit ChildProcess(const std::vector<std::string>& command, const std::string& directory = ".",
                          std::chrono::seconds timeLimit = TIME_LIMIT);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    /// Kills the process if it still runs.
    ~ChildProcess();

    /// Waits for the next line of standard output or error. Nothing, once the process has ended or run out of time.
    std::optional<std::string> readLine();

    /// Skips lines up to the first that contains `text`. False when there is none.
    bool readUntil(std::string_view text);

    /// Reads the remaining output and waits for the end. A process that runs out of time is killed.
    Exit wait();

    /// Whether the process has ended, without taking its exit status.
    [[nodiscard]] bool hasEnded() const;

    /// The most memory that the program has had resident at once, so far. Nothing once it has ended.
    [[nodiscard]] std::optional<size_t> peakResidentBytes() const;

    [[nodiscard]] pid_t id() const { return process; }
    /// Every line that has been read.
    [[nodiscard]] const std::string& output() const { return transcript; }

private:
    bool readMore();

    std::chrono::steady_clock::time_point deadline;
    pid_t process = 0;
    int terminal = -1;
    bool timedOut = false;
    std::optional<Exit> exit;
    std::string unread;
    std::string transcript;
};

} // namespace Zorvik::Test

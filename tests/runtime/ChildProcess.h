#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace Zorvik::Test {

/// A program that runs beside the test, and is ended with it.
class ChildProcess {
public:
    /// `command` is a line for the shell. Have it `exec` the program, so that signals reach that.
    explicit ChildProcess(const std::string& command);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    /// Reads the program's output until it contains `text`. False if the output ends first.
    bool waitForOutput(std::string_view text);

    void signal(int number) const;

    /// Reads the rest of the output and returns the exit code, or minus the signal that killed the program.
    int finish();

    std::string output;

private:
    bool readMore();

    pid_t pid = 0;
    int outputPipe = -1;
};

} // namespace Zorvik::Test

#include "runtime/ChildProcess.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <system_error>
#include <utility>

namespace Zorvik::Test {

ChildProcess::ChildProcess(const std::string& command) {
    std::array<int, 2> ends{};
    if (pipe2(ends.data(), O_CLOEXEC) != 0 || (pid = fork()) < 0)
        throw std::system_error(errno, std::generic_category(), command);
    if (pid == 0) {
        // For when the test is killed at its time limit.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(ends[1], STDOUT_FILENO);
        execl("/bin/sh", "sh", "-c", command.c_str(), nullptr);
        _exit(EXIT_FAILURE);
    }
    close(ends[1]);
    outputPipe = ends[0];
}

ChildProcess::~ChildProcess() {
    if (pid != 0) {
        signal(SIGTERM);
        finish();
    }
    close(outputPipe);
}

bool ChildProcess::waitForOutput(std::string_view text) {
    while (output.find(text) == std::string::npos) {
        if (!readMore())
            return false;
    }
    return true;
}

void ChildProcess::signal(int number) const {
    if (pid != 0)
        kill(pid, number);
}

int ChildProcess::finish() {
    while (readMore()) {
    }
    int status = 0;
    waitpid(std::exchange(pid, 0), &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

bool ChildProcess::readMore() {
    std::array<char, 4096> buffer;
    const ssize_t count = read(outputPipe, buffer.data(), buffer.size());
    if (count > 0)
        output.append(buffer.data(), static_cast<size_t>(count));
    return count > 0;
}

} // namespace Zorvik::Test

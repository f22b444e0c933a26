/*
 * Runs a program on a pseudo-terminal and reads its output line by line, up to a deadline.
 * `readMore` takes bytes from the terminal into `unread`, from which `readLine` cuts lines and
 * adds them to `transcript`. `exit` is set once `wait` has reaped the process, and from then on
 * the process id is no longer used.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <system_error>

namespace Zorvik::Test {

namespace {

using namespace std::chrono;

constexpr int NOT_STARTED = 127;

[[noreturn]] void becomeProgram(const char* directory, int output, char* const* arguments) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A shell makes its background jobs ignore interrupts, and SDL leaves an ignored signal alone.
    std::signal(SIGINT, SIG_DFL);
    dup2(open("/dev/null", O_RDONLY), STDIN_FILENO);
    dup2(output, STDOUT_FILENO);
    dup2(output, STDERR_FILENO);
    if (chdir(directory) == 0)
        execvp(arguments[0], arguments);
    // `_exit` skips the exit handlers and unwritten buffers that the child copied from the test
    // process.
    _exit(NOT_STARTED);
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& command, const std::string& directory, seconds timeLimit)
    : deadline(steady_clock::now() + timeLimit) {
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);

    // On a terminal, unlike a pipe, the C library hands over each line as it is written.
    termios raw{};
    // Raw mode keeps the terminal from putting a carriage return before each newline.
    cfmakeraw(&raw);
    int childEnd = -1;
    if (openpty(&terminal, &childEnd, nullptr, &raw, nullptr) != 0)
        throw std::system_error(errno, std::generic_category(), "openpty");

    process = fork();
    if (process == 0)
        becomeProgram(directory.c_str(), childEnd, argv.data());
    // With this copy open, reading would not report the end of the child's output.
    close(childEnd);
    if (process < 0)
        throw std::system_error(errno, std::generic_category(), "fork");
}

ChildProcess::~ChildProcess() {
    if (!exit) {
        kill(process, SIGKILL);
        waitpid(process, nullptr, 0);
    }
    close(terminal);
}

bool ChildProcess::readMore() {
    const auto remaining = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
    pollfd readable{terminal, POLLIN, 0};
    // The first check also keeps a negative number from `poll`, which would wait without limit.
    timedOut = remaining <= 0 || poll(&readable, 1, static_cast<int>(remaining)) == 0;
    if (timedOut)
        return false;
    char bytes[4096];
    const ssize_t count = read(terminal, bytes, sizeof bytes);
    if (count > 0)
        unread.append(bytes, count);
    return count > 0;
}

std::optional<std::string> ChildProcess::readLine() {
    while (unread.find('\n') == std::string::npos && readMore()) {
    }
    if (unread.empty())
        return std::nullopt;
    // The last line may lack a newline: `find` then gives npos, and all that is left is taken.
    std::string line = unread.substr(0, unread.find('\n'));
    unread.erase(0, line.size() + 1);
    transcript += line + '\n';
    return line;
}

bool ChildProcess::readUntil(std::string_view text) {
    while (const auto line = readLine()) {
        if (line->find(text) != std::string::npos)
            return true;
    }
    return false;
}

bool ChildProcess::hasEnded() const {
    if (exit)
        return true;
    siginfo_t info{};
    // WNOWAIT leaves the status for `wait` to collect. `si_pid` stays 0 while the process runs.
    return waitid(P_PID, static_cast<id_t>(process), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0;
}

std::optional<size_t> ChildProcess::peakResidentBytes() const {
    constexpr std::string_view PEAK = "VmHWM:";
    constexpr size_t KIB = 1024;
    if (exit)
        return std::nullopt;
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    for (std::string line; std::getline(status, line);) {
        // A line with 2048 kB gives 2097152.
        if (line.starts_with(PEAK))
            return std::stoull(line.substr(PEAK.size())) * KIB;
    }
    return std::nullopt;
}

ChildProcess::Exit ChildProcess::wait() {
    if (exit)
        return *exit;
    // Reading to the end first keeps a child with much output from blocking on a full terminal.
    while (readLine()) {
    }
    if (timedOut)
        kill(process, SIGKILL);
    int status = 0;
    waitpid(process, &status, 0);
    // A child killed at the deadline gives code 0, signal 9 and `timedOut`.
    exit = Exit{WIFEXITED(status) ? WEXITSTATUS(status) : 0, WIFSIGNALED(status) ? WTERMSIG(status) : 0, timedOut};
    return *exit;
}

} // namespace Zorvik::Test

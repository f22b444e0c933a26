#include "core/SpawnedProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <fstream>
#include <system_error>

namespace Zorvik {
namespace {

[[noreturn]] void failSystem(const char* call, int error = errno) {
    throw std::system_error(error, std::generic_category(), std::string(call) + " failed");
}

/// The peak resident size of a process, or 0 once it has ended.
uint64_t peakBytesOf(const std::string& process) {
    constexpr uint64_t BYTES_PER_KB = 1024;
    std::ifstream status("/proc/" + process + "/status");
    for (std::string word; status >> word;)
        if (word == "VmHWM:") {
            uint64_t kilobytes = 0;
            status >> kilobytes;
            return kilobytes * BYTES_PER_KB;
        }
    return 0;
}

/// A copy of `fd` numbered above the standard descriptors. We may have started with some of them closed, and then the
/// given descriptors may have taken one: a redirection could overwrite the source of the next, or be a redirection
/// onto itself that leaves the descriptor to be closed on exec.
FileDescriptor aboveStandard(const FileDescriptor& fd) {
    FileDescriptor copy(fcntl(fd.get(), F_DUPFD_CLOEXEC, STDERR_FILENO + 1));
    if (copy.get() < 0)
        failSystem("fcntl");
    return copy;
}

std::vector<char*> pointersTo(const std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (const std::string& word : words)
        pointers.push_back(const_cast<char*>(word.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

SpawnedProcess::SpawnedProcess(const std::string& program, const std::vector<std::string>& arguments,
                               const std::vector<std::string>& environment, const FileDescriptor& givenInput,
                               const FileDescriptor& givenOutput) {
    const FileDescriptor input = aboveStandard(givenInput);
    const FileDescriptor output = aboveStandard(givenOutput);
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // Every other descriptor of ours stays with us; the process has none but these.
    posix_spawn_file_actions_adddup2(&actions, input.get(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output.get(), STDOUT_FILENO);
    // A program that sends its prints to its error stream would, without one, print into its output.
    if (fcntl(STDERR_FILENO, F_GETFD) < 0)
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    sigfillset(&signals);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    const int error = posix_spawn(&process, program.c_str(), &actions, &attributes, pointersTo(arguments).data(),
                                  pointersTo(environment).data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        failSystem("posix_spawn", error);
    ended = FileDescriptor(static_cast<int>(syscall(SYS_pidfd_open, process, 0)));
    if (ended.get() < 0) {
        const int openError = errno;
        reap();
        failSystem("pidfd_open", openError);
    }
}

SpawnedProcess::~SpawnedProcess() {
    reap();
}

uint64_t SpawnedProcess::peakResidentBytes() const {
    return peakBytesOf(std::to_string(process));
}

void SpawnedProcess::kill() const {
    ::kill(-process, SIGKILL);
}

int SpawnedProcess::reap() {
    if (!status) {
        // Whatever it started may still run, and goes with it.
        kill();
        int result = 0;
        while (waitpid(process, &result, 0) < 0 && errno == EINTR) {
        }
        status = result;
    }
    return *status;
}

uint64_t ownPeakResidentBytes() {
    return peakBytesOf("self");
}

std::string programBeside(std::string_view name) {
    constexpr std::string_view SELF = "/proc/self/exe";
    std::array<char, PATH_MAX> self{};
    const ssize_t length = readlink(SELF.data(), self.data(), self.size() - 1);
    if (length <= 0)
        return std::string(SELF);
    const std::string_view path(self.data(), static_cast<size_t>(length));
    const std::string beside = std::string(path.substr(0, path.rfind('/') + 1)) + std::string(name);
    return access(beside.c_str(), X_OK) == 0 ? beside : std::string(SELF);
}

} // namespace Zorvik

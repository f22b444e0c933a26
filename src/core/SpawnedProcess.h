#pragma once

#include "core/FileDescriptor.h"

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Zorvik {

/// A program run in a process group of its own. However its holder ends, the group is killed and the program reaped.
/// For one thread at a time.
class SpawnedProcess {
public:
    /// Starts `program` with `arguments`, the first of which is its name, and `environment`, of "NAME=value" entries.
    /// `input` and `output` become its standard input and output, whatever their numbers; its error stream is ours, or
    /// /dev/null where we have none, and it has no other descriptor of ours. Its signals start at their defaults, none
    /// blocked. Throws a `std::system_error` whose text names the call that failed.
    SpawnedProcess(const std::string& program, const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment, const FileDescriptor& input,
                   const FileDescriptor& output);
    SpawnedProcess(const SpawnedProcess&) = delete;
    SpawnedProcess& operator=(const SpawnedProcess&) = delete;
    ~SpawnedProcess();

    /// Readable once the process has ended.
    [[nodiscard]] int endDescriptor() const { return ended.get(); }

    /// In bytes, or 0 once the process has ended.
    [[nodiscard]] uint64_t peakResidentBytes() const;

    /// Kills the group: the program and anything it started.
    void kill() const;

    /// Kills the group and waits for the program's end. Returns its status, as `waitpid` tells it.
    int reap();

private:
    pid_t process = 0;
    FileDescriptor ended;
    std::optional<int> status;
};

/// The peak resident size of the calling process, in bytes.
[[nodiscard]] uint64_t ownPeakResidentBytes();

/// The program `name` where it lies, executable, beside the running program, and otherwise the running program.
[[nodiscard]] std::string programBeside(std::string_view name);

} // namespace Zorvik

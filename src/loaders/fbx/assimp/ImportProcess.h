#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Assimp can't be bounded from outside: one wrong byte in a DAE file can make it ask for gigabytes, run for a minute
// or crash. So it runs in an import process, started for each file, whose memory and time are limited and whose end,
// however it comes, is only a refused file. The process hands the plain scene back through a pipe.
//
// The import process runs `zorvik_import` where that lies beside the running program, as it does beside `zorvik`, and
// otherwise the running program itself. So every program that links the engine and may load a DAE or DXF file begins
// `main` with
//
//     if (const std::optional<int> exitCode = Zorvik::serveImportIfAsked())
//         return *exitCode;

namespace Zorvik {

class FileDescriptor;
class SpawnedProcess;
class String;

/// What an import may take. The memory is the import process's peak resident size.
struct ImportLimits {
    static constexpr uint64_t BASE_BYTES = uint64_t{256} << 20;
    static constexpr uint64_t BYTES_PER_FILE_BYTE = 64;
    /// The engine has a little of the load's time left for building the model.
    static constexpr std::chrono::milliseconds TIME{9000};

    [[nodiscard]] static constexpr uint64_t memoryFor(uint64_t fileSize) {
        return BASE_BYTES + BYTES_PER_FILE_BYTE * fileSize;
    }
};

/// Imports a DAE or DXF file in an import process and returns what `encodeScene` made of it there. Blocks the
/// calling thread for at most `ImportLimits::TIME`. Throws an `ImportError`, also when the process breaks a limit,
/// crashes or sends too much.
[[nodiscard]] std::string importInOwnProcess(std::string_view file, const String& directory);

/// Reads what `child` sends on `output` until it has ended and the pipe is closed, and kills it when it breaks a limit:
/// a peak above `memoryLimit`, more bytes than that, or `deadline`, which holds for reading what is left in the pipe
/// too. Throws an `ImportError`. `peak` is the largest size that was seen.
[[nodiscard]] std::string watchImport(SpawnedProcess& child, const FileDescriptor& output, uint64_t memoryLimit,
                                      std::chrono::steady_clock::time_point deadline, uint64_t& peak);

/// What the last import of the calling thread took, for tools that check the limits.
struct ImportUsage {
    uint64_t peakBytes = 0;
    std::chrono::milliseconds time{0};
};
[[nodiscard]] ImportUsage lastImportUsage();
/// Empties what `lastImportUsage` gives until the next import, since a load may be refused before it starts one.
void forgetImportUsage();

/// In a process that was started to import a file, imports it and gives the exit code for `main`. Nothing elsewhere.
[[nodiscard]] std::optional<int> serveImportIfAsked();

} // namespace Zorvik

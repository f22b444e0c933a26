#include "loaders/fbx/assimp/ImportProcess.h"

#include "core/SpawnedProcess.h"
#include "core/Subprocess.h"
#include "loaders/fbx/assimp/AssimpImport.h"
#include "loaders/fbx/assimp/SceneCodec.h"
#include "loaders/fbx/imported/ImportedScene.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

extern char** environ;

namespace Zorvik {
namespace {

using namespace std::chrono;

constexpr std::string_view IMPORT_PROGRAM = "zorvik_import";
/// How often the engine looks at the import process's size. Between two looks the limit on its address space, where
/// there is one, keeps it from growing much.
constexpr milliseconds WATCH_PERIOD{10};
/// The process is stopped this far below its limit, since it may grow by that much between two looks.
constexpr uint64_t WATCH_HEADROOM = uint64_t{16} << 20;
/// The CPU time that the import process gives itself, in case the engine that should stop it has gone.
constexpr rlim_t CPU_SECONDS = 12;
constexpr size_t READ_CHUNK = size_t{1} << 16;
/// The longest reason of a failure that is passed on, in bytes. Assimp's texts can quote a whole element of the file.
constexpr size_t REASON_LIMIT = 400;
constexpr std::string_view REASON_CUT_MARK = " [cut]";

// The sanitizers reserve terabytes of address space, so under them only the engine's watch bounds the memory.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool LIMIT_ADDRESS_SPACE = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool LIMIT_ADDRESS_SPACE = false;
#else
constexpr bool LIMIT_ADDRESS_SPACE = true;
#endif
#else
constexpr bool LIMIT_ADDRESS_SPACE = true;
#endif

/// What the import process writes: this, then the encoded scene or the reason of its failure.
struct ReplyHeader {
    static constexpr uint32_t MAGIC = 0x5A494D50;
    enum Kind : uint32_t { SCENE, FAILURE };

    uint32_t magic = MAGIC;
    Kind kind = SCENE;
    uint64_t peakBytes = 0;
};

thread_local ImportUsage lastUsage;
/// In the import process.
std::atomic<bool> allocationFailed = false;

/// `reason`, cut to `REASON_LIMIT` bytes between two characters of UTF-8.
std::string cutReason(std::string_view reason) {
    constexpr unsigned char CONTINUATION_MASK = 0xC0;
    constexpr unsigned char CONTINUATION = 0x80;
    if (reason.size() <= REASON_LIMIT)
        return std::string(reason);
    size_t end = REASON_LIMIT;
    while (end > 0 && (static_cast<unsigned char>(reason[end]) & CONTINUATION_MASK) == CONTINUATION)
        --end;
    return std::string(reason.substr(0, end)) + std::string(REASON_CUT_MARK);
}

[[noreturn]] void failSystem(const char* call) {
    throw ImportError(String("Unable to start the import process: ", call, " failed: ", std::strerror(errno)));
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

/// The import process's standard input: the engine's process id, the directory's length and the directory, then the
/// file.
FileDescriptor makeInput(std::string_view file, const String& directory) {
    FileDescriptor input(memfd_create("import", MFD_CLOEXEC));
    if (input.get() < 0)
        failSystem("memfd_create");
    const int64_t engine = getpid();
    const uint64_t directoryLength = directory.length();
    if (!writeAll(input.get(), {reinterpret_cast<const char*>(&engine), sizeof engine}) ||
        !writeAll(input.get(), {reinterpret_cast<const char*>(&directoryLength), sizeof directoryLength}) ||
        !writeAll(input.get(), directory.view()) || !writeAll(input.get(), file) ||
        lseek(input.get(), 0, SEEK_SET) != 0)
        failSystem("write");
    return input;
}

std::vector<std::string> environmentForImport() {
    std::vector<std::string> entries;
    const std::string marker = std::string(SUBPROCESS_VARIABLE) + "=";
    for (char** entry = environ; *entry; ++entry)
        if (std::string_view(*entry).substr(0, marker.size()) != marker)
            entries.emplace_back(*entry);
    entries.push_back(marker + std::string(IMPORT_JOB));
    return entries;
}

String describeEnd(int status) {
    if (WIFSIGNALED(status)) {
        const String number("The importer crashed with signal ", String(WTERMSIG(status)));
        // Real-time signals have no abbreviation.
        const char* name = sigabbrev_np(WTERMSIG(status));
        return name ? String(number, " (", name, ")") : number;
    }
    return String("The import process failed with exit code ", String(WEXITSTATUS(status)));
}

String mebibytes(uint64_t bytes) {
    return String(static_cast<uint32_t>(bytes >> 20)) + " MiB";
}

ImportError tooLarge(uint64_t memoryLimit) {
    return ImportError("Importing the file needs more than " + mebibytes(memoryLimit));
}

/// What the import process has sent so far, in blocks that are filled one after the other: room for the whole limit at
/// once would be more than a process under a data limit may have, and a buffer that doubles would hold both halves
/// while it moves.
class Reply {
public:
    /// Blocks larger than this are mapped on their own, so that each one that is let go returns its memory at once.
    static constexpr size_t BLOCK = size_t{33} << 20;

    Reply(const FileDescriptor& output, uint64_t memoryLimit)
        : output(output), sizeLimit(sizeof(ReplyHeader) + memoryLimit) {}

    /// Takes what has come. False once the process has closed its end.
    bool readMore() {
        std::array<char, READ_CHUNK> chunk;
        const ssize_t count = read(output.get(), chunk.data(), chunk.size());
        if (count < 0 && errno == EINTR)
            return true;
        if (count <= 0)
            return false;
        if (size + static_cast<size_t>(count) > sizeLimit)
            throw ImportError("The import process sent more than " + mebibytes(sizeLimit));
        for (std::string_view piece(chunk.data(), static_cast<size_t>(count)); !piece.empty();) {
            if (blocks.empty() || blocks.back().size() == BLOCK)
                blocks.emplace_back().reserve(BLOCK);
            const size_t taken = std::min(piece.size(), BLOCK - blocks.back().size());
            blocks.back().append(piece.substr(0, taken));
            piece.remove_prefix(taken);
        }
        size += static_cast<size_t>(count);
        return true;
    }

    /// The whole reply. The blocks are let go as they are copied, so that it is held about once.
    std::string take() && {
        if (blocks.size() == 1)
            return std::move(blocks.front());
        std::string bytes;
        bytes.reserve(size);
        for (std::string& block : blocks) {
            bytes += block;
            std::string().swap(block);
        }
        return bytes;
    }

private:
    const FileDescriptor& output;
    const uint64_t sizeLimit;
    size_t size = 0;
    std::vector<std::string> blocks;
};

ImportError tooSlow() {
    return ImportError(String("Importing the file takes longer than ",
                              String(static_cast<uint32_t>(duration_cast<seconds>(ImportLimits::TIME).count())), " s"));
}

} // namespace

std::string watchImport(SpawnedProcess& child, const FileDescriptor& output, uint64_t memoryLimit,
                        steady_clock::time_point deadline, uint64_t& peak) {
    Reply reply(output, memoryLimit);
    bool open = true;
    bool ended = false;
    // Once the process has ended, what it wrote before is still in the pipe, and anything that it started and that
    // left its group could hold the pipe open: the deadline covers the whole reply.
    while (open || !ended) {
        if (!ended) {
            peak = std::max(peak, child.peakResidentBytes());
            if (peak > memoryLimit - WATCH_HEADROOM)
                throw tooLarge(memoryLimit);
        }
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now());
        if (left.count() <= 0)
            throw tooSlow();
        std::array<pollfd, 2> watched{};
        nfds_t count = 0;
        if (open)
            watched[count++] = {output.get(), POLLIN, 0};
        if (!ended)
            watched[count++] = {child.endDescriptor(), POLLIN, 0};
        const int ready = poll(watched.data(), count, static_cast<int>(std::min(left, WATCH_PERIOD).count()));
        if (ready < 0 && errno != EINTR)
            failSystem("poll");
        if (open && watched[0].revents != 0) {
            open = reply.readMore();
        } else if (!ended && watched[count - 1].revents != 0) {
            // Anything it started, which could hold the pipe open, goes first.
            child.kill();
            ended = true;
        }
    }
    return std::move(reply).take();
}

namespace {

void limitResources(uint64_t fileSize) {
    const rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    const rlimit cpu = {CPU_SECONDS, CPU_SECONDS + 1};
    setrlimit(RLIMIT_CPU, &cpu);
    if constexpr (LIMIT_ADDRESS_SPACE) {
        // The program's own mappings, most of them never touched, count too.
        std::ifstream status("/proc/self/status");
        uint64_t mappedKilobytes = 0;
        for (std::string word; status >> word;)
            if (word == "VmSize:")
                status >> mappedKilobytes;
        const rlim_t limit = mappedKilobytes * 1024 + ImportLimits::memoryFor(fileSize);
        const rlimit space = {limit, limit};
        setrlimit(RLIMIT_AS, &space);
    }
}

std::string readAll(int fd) {
    std::string bytes;
    std::array<char, READ_CHUNK> chunk;
    for (;;) {
        const ssize_t count = read(fd, chunk.data(), chunk.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return bytes;
        bytes.append(chunk.data(), static_cast<size_t>(count));
    }
}

int serveImport() {
    // Should the engine die, so does the import.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Only the reply goes to the engine; anything else that is printed goes to the error stream.
    const FileDescriptor reply(fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1));
    dup2(STDERR_FILENO, STDOUT_FILENO);

    const std::string input = readAll(STDIN_FILENO);
    int64_t engine = 0;
    uint64_t directoryLength = 0;
    constexpr size_t HEAD_SIZE = sizeof engine + sizeof directoryLength;
    if (input.size() < HEAD_SIZE)
        return EXIT_FAILURE;
    std::memcpy(&engine, input.data(), sizeof engine);
    std::memcpy(&directoryLength, input.data() + sizeof engine, sizeof directoryLength);
    // An engine that died before the signal was armed left this process to another parent.
    if (getppid() != engine)
        return EXIT_FAILURE;
    if (directoryLength > input.size() - HEAD_SIZE)
        return EXIT_FAILURE;
    const std::string_view directory = std::string_view(input).substr(HEAD_SIZE, directoryLength);
    const std::string_view file = std::string_view(input).substr(HEAD_SIZE + directoryLength);
    limitResources(file.size());

    // Assimp turns a failed allocation into an error text of its own.
    std::set_new_handler([] {
        allocationFailed = true;
        throw std::bad_alloc();
    });
    ReplyHeader header;
    std::string body;
    try {
        ImportedScene scene(file.size());
        const Affine conversion = readWithAssimp(file, String(directory), scene);
        body = encodeScene(scene, conversion);
    } catch (const std::exception& error) {
        header.kind = ReplyHeader::FAILURE;
        body = allocationFailed ? tooLarge(ImportLimits::memoryFor(file.size())).what() : cutReason(error.what());
    }
    header.peakBytes = ownPeakResidentBytes();
    const bool sent =
        writeAll(reply.get(), {reinterpret_cast<const char*>(&header), sizeof header}) && writeAll(reply.get(), body);
    return sent ? EXIT_SUCCESS : EXIT_FAILURE;
}

} // namespace

std::string importInOwnProcess(std::string_view file, const String& directory) {
    if (isSubprocess())
        throw ImportError("An import process imports only the file that it was started for");
    const auto start = steady_clock::now();
    const uint64_t memoryLimit = ImportLimits::memoryFor(file.size());
    forgetImportUsage();

    const FileDescriptor input = makeInput(file, directory);
    std::array<int, 2> pipeEnds{};
    if (pipe2(pipeEnds.data(), O_CLOEXEC) != 0)
        failSystem("pipe2");
    const FileDescriptor output(pipeEnds[0]);
    std::optional<FileDescriptor> childEnd(std::in_place, pipeEnds[1]);
    std::optional<SpawnedProcess> started;
    try {
        const std::string program = programBeside(IMPORT_PROGRAM);
        started.emplace(program, std::vector<std::string>{program}, environmentForImport(), input, *childEnd);
    } catch (const std::system_error& error) {
        throw ImportError(String("Unable to start the import process: ", error.what()));
    }
    SpawnedProcess& child = *started;
    childEnd.reset();

    uint64_t peak = 0;
    const auto recordUsage = [&] {
        lastUsage = {.peakBytes = peak, .time = duration_cast<milliseconds>(steady_clock::now() - start)};
    };
    std::string reply;
    try {
        reply = watchImport(child, output, memoryLimit, start + ImportLimits::TIME, peak);
    } catch (const ImportError&) {
        child.reap();
        recordUsage();
        throw;
    }
    const int status = child.reap();
    ReplyHeader header;
    if (reply.size() >= sizeof header)
        std::memcpy(&header, reply.data(), sizeof header);
    peak = std::max(peak, header.peakBytes);
    recordUsage();

    if (peak > memoryLimit)
        throw tooLarge(memoryLimit);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != EXIT_SUCCESS)
        throw ImportError(describeEnd(status));
    if (reply.size() < sizeof header || header.magic != ReplyHeader::MAGIC)
        throw ImportError("The import process sent no scene");
    reply.erase(0, sizeof header);
    if (header.kind != ReplyHeader::SCENE)
        throw ImportError(String(cutReason(reply)));
    return reply;
}

ImportUsage lastImportUsage() {
    return lastUsage;
}

void forgetImportUsage() {
    lastUsage = {};
}

std::optional<int> serveImportIfAsked() {
    const char* job = std::getenv(SUBPROCESS_VARIABLE);
    if (!job || job != IMPORT_JOB)
        return std::nullopt;
    return serveImport();
}

} // namespace Zorvik

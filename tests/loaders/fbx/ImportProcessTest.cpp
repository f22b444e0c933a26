#include "loaders/fbx/assimp/ImportProcess.h"
#include "FBXFixture.h"
#include "core/SpawnedProcess.h"
#include "core/Subprocess.h"
#include "loaders/fbx/imported/ImportedScene.h"
#include "support/AssimpReference.h"
#include "support/Files.h"
#include "support/LargestAllocation.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace Zorvik::Test {
namespace {

using namespace std::chrono;

using ImportProcessTest = FBXFixture;

// A sanitizer adds its own records to every allocation.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr uint64_t ALLOWED_GROWTH_IN_QUARTERS = 6;
#else
constexpr uint64_t ALLOWED_GROWTH_IN_QUARTERS = 5;
#endif

size_t countOpenDescriptors() {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

bool hasChildren() {
    siginfo_t info{};
    return waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0;
}

TEST_F(ImportProcessTest, FilesThatAssimpCannotSurviveAreRefusedWithinTheLimits) {
    const std::pair<const char*, const char*> cases[] = {
        // One byte in a <p> list that is neither a digit, a sign nor a space: Assimp alone asks for gigabytes.
        {"damaged_index_list.dae", "Importing the file needs more than 256 MiB"},
        // One <p> more than the count: Assimp aborts.
        {"extra_polygon.dae", "The importer crashed with signal 6 (ABRT)"},
    };
    const size_t descriptors = countOpenDescriptors();
    for (const auto& [name, reason] : cases) {
        SCOPED_TRACE(name);
        const std::string path = sourcePath(std::string("tests/loaders/fbx/files/") + name);
        log.clear();
        const auto start = steady_clock::now();
        EXPECT_FALSE(pool->getModel(path.c_str()));
        const auto time = steady_clock::now() - start;

        EXPECT_THAT(log.lines(), ElementsAre(std::string("WARNING - Failed to initialize fbxImporter: ") + reason));
        EXPECT_LT(time, ImportLimits::TIME + 1s);
        EXPECT_LE(lastImportUsage().peakBytes, ImportLimits::memoryFor(std::filesystem::file_size(path)));
    }
    // The engine goes on loading, and keeps no process or descriptor of the imports.
    EXPECT_TRUE(pool->getModel(sampleModelPath("Collada/duck.dae")));
    EXPECT_FALSE(hasChildren());
    EXPECT_EQ(countOpenDescriptors(), descriptors);
}

TEST_F(ImportProcessTest, LongReasonIsCut) {
    // Assimp quotes all of a list that it can't read as numbers.
    const std::string list(5000, 'x');
    std::string file = readFile(sourcePath("tests/loaders/fbx/files/extra_polygon.dae"));
    const std::string numbers = "0 0 0 1 0 0 0 1 0";
    file.replace(file.find(numbers), numbers.size(), list);
    TempDir directory;
    const std::string path = directory.write("long_reason.dae", file);

    EXPECT_FALSE(pool->getModel(path.c_str()));
    ASSERT_THAT(log.lines(), ElementsAre(HasSubstr("Cannot parse string")));
    const std::string line = log.lines()[0];
    EXPECT_LT(line.size(), 500u);
    EXPECT_THAT(line, testing::EndsWith("xxx [cut]"));
}

/// What `watchImport` made of a shell command that stands in for an import process.
struct Watched {
    std::string reply;
    std::string error;
    milliseconds time;
};

Watched watchCommand(const std::string& command, uint64_t memoryLimit, milliseconds timeLimit) {
    std::array<int, 2> ends{};
    EXPECT_EQ(pipe2(ends.data(), O_CLOEXEC), 0);
    const FileDescriptor output(ends[0]);
    std::optional<FileDescriptor> childEnd(std::in_place, ends[1]);
    const FileDescriptor input(open("/dev/null", O_RDONLY | O_CLOEXEC));
    SpawnedProcess child("/bin/sh", {"sh", "-c", command}, {"PATH=/usr/bin:/bin"}, input, *childEnd);
    childEnd.reset();

    Watched watched;
    const auto start = steady_clock::now();
    uint64_t peak = 0;
    try {
        watched.reply = watchImport(child, output, memoryLimit, start + timeLimit, peak);
    } catch (const ImportError& error) {
        watched.error = error.what();
    }
    watched.time = duration_cast<milliseconds>(steady_clock::now() - start);
    return watched;
}

uint64_t ownPeakAfterReset(auto work) {
    std::ofstream("/proc/self/clear_refs") << "5";
    const uint64_t before = ownPeakResidentBytes();
    work();
    return ownPeakResidentBytes() - before;
}

TEST(ImportWatchTest, TheDeadlineHoldsForWhatIsLeftInThePipe) {
    // The process ends soon, but what it started in a session of its own holds the pipe open.
    const Watched watched = watchCommand("setsid sleep 4 & sleep 0.3; echo started", uint64_t{64} << 20, 1s);
    EXPECT_THAT(watched.error, HasSubstr("takes longer than"));
    EXPECT_LT(watched.time, 3s);

    const Watched quick = watchCommand("echo started", uint64_t{64} << 20, 1s);
    EXPECT_EQ(quick.error, "");
    EXPECT_EQ(quick.reply, "started\n");
}

TEST(ImportWatchTest, TheReplyTakesNoMoreThanItsLimit) {
    constexpr uint64_t LIMIT = uint64_t{64} << 20;
    Watched watched;
    const uint64_t growth =
        ownPeakAfterReset([&] { watched = watchCommand("head -c 100000000 /dev/zero", LIMIT, 9s); });
    EXPECT_EQ(watched.error, "The import process sent more than 64 MiB");
    // Grown by doubling, the buffer took 88 MiB for this.
    EXPECT_LT(growth, LIMIT * ALLOWED_GROWTH_IN_QUARTERS / 4);
}

// A reply is held as it comes, not in room for all that it may grow to: the limit of a large file's import, 3 GB for
// one of 45 MB, used to be taken at once, and an engine under a smaller data limit failed to load it. A sanitizer maps
// far more than a data limit lets a process have, so under one the largest block is watched instead.
TEST(ImportWatchTest, TheReplyGrowsAsItComes) {
    constexpr size_t REPLY_SIZE = 70'000'000;
    constexpr uint64_t CAP = uint64_t{3} << 30;
    constexpr rlim_t DATA_LIMIT = rlim_t{1} << 30;
    const std::string command = "head -c " + std::to_string(REPLY_SIZE) + " /dev/zero";
    if (LargestAllocation::canWatch()) {
        LargestAllocation::watch();
        const Watched watched = watchCommand(command, CAP, 9s);
        EXPECT_EQ(watched.error, "");
        EXPECT_EQ(watched.reply.size(), REPLY_SIZE);
        EXPECT_LT(LargestAllocation::seen(), DATA_LIMIT);
        return;
    }
    const pid_t engine = fork();
    ASSERT_GE(engine, 0);
    if (engine == 0) {
        const rlimit data = {DATA_LIMIT, DATA_LIMIT};
        setrlimit(RLIMIT_DATA, &data);
        const Watched watched = watchCommand(command, CAP, 9s);
        _exit(watched.error.empty() && watched.reply.size() == REPLY_SIZE ? EXIT_SUCCESS : EXIT_FAILURE);
    }
    int status = 0;
    ASSERT_EQ(waitpid(engine, &status, 0), engine);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == EXIT_SUCCESS) << status;
}

TEST(ImportWatchTest, AnImportWhoseEngineHasGoneEndsAtOnce) {
    const std::string file = readFile(sampleModelPath("Collada/duck.dae"));
    for (const pid_t engine : {getpid(), pid_t{1}}) {
        SCOPED_TRACE(engine);
        // What the engine writes: its process id, the directory's length and the directory, then the file.
        const FileDescriptor input(memfd_create("import", MFD_CLOEXEC));
        const int64_t id = engine;
        const uint64_t directoryLength = 0;
        ASSERT_EQ(write(input.get(), &id, sizeof id), ssize_t{sizeof id});
        ASSERT_EQ(write(input.get(), &directoryLength, sizeof directoryLength), ssize_t{sizeof directoryLength});
        ASSERT_EQ(write(input.get(), file.data(), file.size()), ssize_t(file.size()));
        ASSERT_EQ(lseek(input.get(), 0, SEEK_SET), 0);
        std::array<int, 2> ends{};
        ASSERT_EQ(pipe2(ends.data(), O_CLOEXEC), 0);
        const FileDescriptor output(ends[0]);
        std::optional<FileDescriptor> childEnd(std::in_place, ends[1]);
        const std::string program = programBeside("zorvik_import");
        SpawnedProcess child(program, {program}, {std::string(SUBPROCESS_VARIABLE) + "=" + std::string(IMPORT_JOB)},
                             input, *childEnd);
        childEnd.reset();
        uint64_t peak = 0;
        const std::string reply = watchImport(child, output, uint64_t{256} << 20, steady_clock::now() + 9s, peak);
        const int status = child.reap();
        EXPECT_EQ(WIFEXITED(status) && WEXITSTATUS(status) == EXIT_SUCCESS, engine == getpid());
        EXPECT_EQ(reply.empty(), engine != getpid());
    }
}

} // namespace
} // namespace Zorvik::Test

#include "loaders/fbx/assimp/ImportProcess.h"
#include "FBXFixture.h"
#include "support/AssimpReference.h"
#include "support/Files.h"

#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <iterator>

namespace Zorvik::Test {
namespace {

using namespace std::chrono;

using ImportProcessTest = FBXFixture;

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

} // namespace
} // namespace Zorvik::Test

/*
 * Sends lines of each kind through the log functions and through single sinks, and checks the
 * prefixes, the order of the sinks and what reaches the file or stdout.
 */
#include "core/Log.h"

#include "core/LogSinks.h"
#include "support/Files.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

#include <thread>

namespace Zorvik::Test {
namespace {

void sendOneOfEach(ILog& sink) {
    // The %s shows that text is written as it is and not taken as a format.
    sink.message("100%s");
    sink.warning("careful");
    sink.error("broken");
}

TEST(Log, SendersPickTheKind) {
    const LogCapture log;
    echo("a");
    logWarning("b");
    logError("c");
    EXPECT_FALSE(logIssue(false, "d"));
    EXPECT_FALSE(logIssue(true, "e"));
    EXPECT_THAT(log.lines(), testing::ElementsAre("a", "WARNING - b", "ERROR - c", "WARNING - d", "ERROR - e"));
}

TEST(Log, FileComesBeforeConsole) {
    const LogList& logs = *activeLogs();
    ASSERT_EQ(logs.count(), 2u);
    EXPECT_TRUE(dynamic_cast<LogFile*>(logs[0].get()));

    testing::internal::CaptureStdout();
    sendOneOfEach(*logs[1]);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "100%s\nWARNING - careful\nERROR - broken\n");
}

TEST(Log, FileIsEmptiedStampedAndFlushed) {
    TempDir dir;
    const std::string path = dir.write("test.log", "old\n");
    LogFile file(path);
    sendOneOfEach(file);
    const std::string stamp = "[0-2][0-9]:[0-5][0-9]:[0-6][0-9]: ";
    // The file is read while the log is still open, so each line must have been flushed already.
    EXPECT_THAT(readFile(path),
                testing::MatchesRegex(stamp + "100%s\n" + stamp + "WARNING - careful\n" + stamp + "ERROR - broken\n"));
}

TEST(Log, FileLinesOfThreadsStayWhole) {
    const TempDir dir;
    LogFile file(dir.path("test.log"));
    const auto writeLines = [&file](const char* text) {
        for (int i = 0; i < 100; ++i)
            file.message(text);
    };
    std::thread other(writeLines, "left");
    writeLines("right");
    other.join();
    // The nine digits and colons are the time stamp; the two threads' lines may mix in any order,
    // but none may be split or lost.
    EXPECT_THAT(readFile(dir.path("test.log")), testing::MatchesRegex("([0-9:]{9} (left|right)\n){200}"));
}

} // namespace
} // namespace Zorvik::Test

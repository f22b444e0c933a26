/*
 * Tests the judging of script tests itself. The body of each case becomes the `test` function of a
 * small script, which runs in a process of its own, and the verdict is then compared with the
 * case's `failure`. The cases cover checks, exceptions, log lines, early ends, signals and the
 * time limit, mostly with a failing form beside a passing one.
 */
#include "support/ScriptVerdict.h"

#include <gmock/gmock.h>

namespace Zorvik::Test {

namespace {

struct Case {
    const char* name;
    // Script statements with single quotes for double ones, which spares the escapes. The test
    // swaps them all, so a body can't contain an apostrophe of its own.
    const char* body;
    /// Part of the verdict; empty for a test that passes.
    std::string failure;
    // The time limit of the process. The case that never finishes lowers it to 1, as it has to
    // wait for the limit to pass.
    int seconds = 100;
};

// An announcement with `expectLog` covers one line and must be met, whereas `allowLog` covers both
// lines of its case.
const Case CASES[] = {
    {"Passes", "check(true); afterFrames(2, function() { checkNear(1, 1.00001); });", ""},
    {"FailedCheck", "check(true); check(false, 'the second');", "the second"},
    {"FailedCheckInALaterFrame", "afterFrames(2, function() { checkNear(1, 2); });", "failed"},
    {"NanIsNotNear", "checkNear(INF_ZFLOAT - INF_ZFLOAT, 0);", "failed"},
    {"NothingThrown", "checkThrows(function() {});", "failed"},
    {"BuildError", "nonsense;", "nonsense"},
    {"UnannouncedException", "Timer@ timer; timer.start();", "Null pointer access"},
    {"AnnouncedException", "expectException('Null'); afterFrames(1, function() { Timer@ timer; timer.start(); });", ""},
    {"ExceptionCutsTheTestShort", "expectException('Null'); Timer@ timer; timer.start();", "ended test"},
    {"AnnouncedOnceLoggedTwice", "expectLog('ERROR'); for (int i = 0; i < 2; ++i) 'a'.subString(5, 1);", "unannounced"},
    {"AllowedTwice", "allowLog('ERROR'); for (int i = 0; i < 2; ++i) 'a'.subString(5, 1);", ""},
    {"AnnouncedButMissing", "expectLog('never');", "never"},
    {"QuitsEarly", "waitForDone(); control.quit();", "before it was done"},
    {"Killed", "waitForDone(); runCommand('kill -KILL $ZORVIK_PID');", "signal"},
    {"KilledAsAnnounced", "waitForDone(); expectSignal(9); runCommand('kill -KILL $ZORVIK_PID');", ""},
    {"NeverDone", "waitForDone();", "out of time", 1},
};

class ScriptRunnerTest : public testing::TestWithParam<Case> {};

} // namespace

TEST_P(ScriptRunnerTest, GivesItsVerdict) {
    std::string body = GetParam().body;
    std::replace(body.begin(), body.end(), '\'', '"');
    TempDir directory;
    const std::string script =
        "#include \"" + sourcePath("tests/scripts/include/Test.as") + "\"\nvoid test() {" + body + "}";
    ScriptProcess process(directory.write("case.as", script), std::chrono::seconds(GetParam().seconds));

    const std::string verdict = judgeScriptTest(process);

    if (GetParam().failure.empty())
        EXPECT_EQ(verdict, "") << process.output();
    else
        EXPECT_THAT(verdict, testing::HasSubstr(GetParam().failure)) << process.output();
}

// The prefix is left empty, so the tests are listed under the suite's own name. The names of the
// cases must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(, ScriptRunnerTest, testing::ValuesIn(CASES),
                         [](const auto& test) { return test.param.name; });

} // namespace Zorvik::Test

/*
 * Runs the engine executable as a child process in a temporary directory tree and checks its
 * output, exit code and log file. A test puts the scripts and configuration it needs below the
 * root, starts the child in build/bin and waits for its end. Tests that act on a running program
 * read its output up to a known text, send a signal and only then call finish. Two tests call
 * runProgram in the test's own process instead, and provoke the failure through a call that they
 * post to the main queue beforehand.
 */
#include "runtime/Program.h"

#include "core/ZorvException.h"
#include "runtime/CallQueue.h"
#include "runtime/SdlFixture.h"
#include "support/NoDisplay.h"
#include "support/ScriptProcess.h"

#include <gmock/gmock.h>

#include <csignal>

namespace Zorvik::Test {

using testing::AllOf;
using testing::FieldsAre;
using testing::HasSubstr;
using testing::Not;

namespace {

// The call to quit matters: the program keeps running after main returns, so without it
// runToItsEnd would wait for a child that doesn't end.
constexpr const char* QUITTING_SCRIPT = R"(void main(Control@ control) { echo("ran"); control.quit(); })";

/// Runs the executable two levels below the directory that holds Scripts, as in the repository.
class ProgramTest : public testing::Test {
protected:
    ProgramTest() {
        disconnectFromDisplay();
        // Writing any file makes the directory exist, which start() needs as the working directory
        // even when a test puts nothing else there.
        root.write("build/bin/placeholder", "");
    }

    ChildProcess start(const std::vector<std::string>& arguments = {}) {
        return ChildProcess(engineCommand(arguments), root.path("build/bin"));
    }

    // Waits before it returns the output, so that the text covers the whole run. A wrong exit code
    // is a non-fatal failure that prints the output, and the caller can still check the text.
    static std::string finish(ChildProcess& program, int exitCode = 0) {
        EXPECT_THAT(program.wait(), FieldsAre(exitCode, 0, false)) << program.output();
        return program.output();
    }

    std::string runToItsEnd(const std::vector<std::string>& arguments = {}) {
        ChildProcess program = start(arguments);
        return finish(program);
    }

    TempDir root;
};

} // namespace

TEST_F(ProgramTest, RunsTheScriptThatTheConfigurationNames) {
    root.write("build/bin/config.ini", "[General]\nMainScript = game.as\n");
    root.write("build/bin/game.as", QUITTING_SCRIPT);

    // Compares the whole output, so an added, missing or reordered message fails here.
    EXPECT_EQ(runToItsEnd(), "Checking for and Loading Config.ini!\n"
                             "Successfully loaded config file\n"
                             "Starting Zorvik engine\n"
                             "Initializing SDL\n"
                             "Initializing Control\n"
                             "Control: Startup script: game.as\n"
                             "ASEngine: Loading script file: game.as\n"
                             "ran\n");
    // The leading colon shows that the log file puts something before the message, unlike the
    // output compared above.
    EXPECT_THAT(readFile(root.path("build/bin/Zorvik.log")), HasSubstr(": ran\n"));
}

TEST_F(ProgramTest, FallsBackOnTheDefaultScript) {
    root.write("Scripts/main.as", QUITTING_SCRIPT);
    // There is no config.ini yet, so this run covers the missing file with its two warnings.
    EXPECT_THAT(runToItsEnd(), AllOf(HasSubstr("WARNING - Failed to load config!"),
                                     HasSubstr("WARNING - IniFile loader said: IniFile: Error opening ini file!"),
                                     HasSubstr("ran\n")));

    // An empty value has to lead to the same default script, which is still in place from the
    // first run.
    root.write("build/bin/config.ini", "[General]\nMainScript =\n");
    EXPECT_THAT(runToItsEnd(), HasSubstr("ran\n"));
}

TEST_F(ProgramTest, DebugsOnlyWhenEveryArgumentAsksForIt) {
    root.write("Scripts/main.as", QUITTING_SCRIPT);
    const auto debugs = HasSubstr("** DEBUG MODE **");
    const auto complains = HasSubstr("ERROR - Invalid Parameters!");

    // Two spellings show that case is ignored.
    EXPECT_THAT(runToItsEnd({"-debug", "-DEBUG"}), AllOf(debugs, Not(complains), HasSubstr("ran\n")));
    EXPECT_THAT(runToItsEnd({"-debug", "other"}), AllOf(Not(debugs), complains, HasSubstr("ran\n")));
    // Both orders are tried because a check that lets only the first or only the last argument
    // decide would pass one of them. The script runs in either case.
    EXPECT_THAT(runToItsEnd({"other", "-debug"}), AllOf(Not(debugs), complains, HasSubstr("ran\n")));
}

TEST_F(ProgramTest, GivesUpWithoutSdl) {
    // The child inherits this variable, and SDL fails to start because it has no video driver of
    // that name.
    setenv("SDL_VIDEODRIVER", "missing", 1);
    ChildProcess program = start();
    // Only the low eight bits of an exit status reach the parent, so a status of -1 arrives as
    // 255.
    EXPECT_THAT(finish(program, 255), HasSubstr("ERROR - Couldn't Initialize SDL on this system"));
}

TEST_F(ProgramTest, TheImportProgramRunByHandLeavesTheLogAlone) {
    root.write("build/bin/Zorvik.log", "an earlier run\n");
    std::vector<std::string> command = engineCommand();
    // The import program's path is the engine's with a suffix, so only the first element of the
    // command changes.
    command.front() += "_import";
    ChildProcess program(command, root.path("build/bin"));
    finish(program, EXIT_FAILURE);
    // Equality rules out both emptying the file and appending to it.
    EXPECT_EQ(readFile(root.path("build/bin/Zorvik.log")), "an earlier run\n");
}

/// No script can cause these failures, so the program runs inside the test's process.
using ProgramFailureTest = SdlTest;

TEST_F(ProgramFailureTest, AnEngineExceptionIsLoggedAndGivesExitCodeOne) {
    // Has to be posted before runProgram, which doesn't return until the program is over. The
    // exception then comes out of a call that the program itself runs.
    mainCallQueue().post([] { throw ZorvException("out of luck"); });
    EXPECT_EQ(runProgram(0, nullptr), 1);
    EXPECT_THAT(log.lines(), testing::Contains("ERROR - Error occurred: out of luck"));
}

TEST_F(ProgramFailureTest, ALibraryThatCallsExitDoesntLeaveTheProcessHanging) {
    // In this style the child process executes the test binary afresh instead of going on from a
    // fork, so it doesn't inherit a state shaped by other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto runUntilExit = [] {
        mainCallQueue().post([] { std::exit(0); });
        return runProgram(0, nullptr);
    };
    // The posted call asks for code 0, so the expected 1 shows that the program decides how the
    // process ends.
    EXPECT_EXIT(runUntilExit(), testing::ExitedWithCode(1), "");
}

TEST_F(ProgramTest, AnInterruptEndsTheScriptInOrder) {
    root.write("Scripts/main.as", R"(
        class Farewell { ~Farewell() { echo("destroyed"); } }
        Farewell farewell;
        void main(Control@ control) { echo("running"); })");
    ChildProcess program = start();
    // The signal must not be sent before the script has run, or there would be no global object
    // whose destructor could be seen.
    ASSERT_TRUE(program.readUntil("running"));

    kill(program.id(), SIGINT);
    // The script never quits, so the signal alone ends it. The destructor's text and exit code 0
    // together show an orderly shutdown.
    EXPECT_THAT(finish(program), HasSubstr("destroyed\n"));
}

TEST_F(ProgramTest, SaysWhereAScriptDoesntCompileAndWaitsToBeEnded) {
    root.write("Scripts/main.as", "void main(Control@ control) {\n    unknown();\n}\n");
    ChildProcess program = start();
    // The program stays open after the failed compilation, which is why it takes a signal to end
    // it.
    ASSERT_TRUE(program.readUntil("WARNING - Error loading main script. Check log for details"));

    kill(program.id(), SIGTERM);
    // The call to unknown() is on the second line after four spaces, hence row 2 and column 5.
    EXPECT_THAT(finish(program), testing::ContainsRegex("ERROR - In .*main.as: .* at row: 2 col: 5"));
}

TEST_F(ProgramTest, SaysWhereAScriptThrowsAndGoesOn) {
    root.write("Scripts/main.as", R"(Control@ app;
        void main(Control@ control) {
            @app = control;
            control.stepped += function(frameMs) { echo("a frame"); app.quit(); };
            Timer@ none; none.start();
        })");
    EXPECT_THAT(runToItsEnd(),
                AllOf(HasSubstr("Error in function: void main(Control@) Line nr: 5"), HasSubstr("a frame\n")));
}

} // namespace Zorvik::Test

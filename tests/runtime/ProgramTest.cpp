#include "runtime/ChildProcess.h"
#include "support/Files.h"

#include <gmock/gmock.h>

#include <csignal>

namespace Zorvik::Test {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

namespace {

constexpr const char* QUITTING_SCRIPT = R"(void main(Control@ control) { echo("ran"); control.quit(); })";

/// Runs the executable two levels below the directory that holds Scripts, as in the repository.
class ProgramTest : public testing::Test {
protected:
    ProgramTest() { root.write("build/bin/placeholder", ""); }

    ChildProcess start(const std::string& arguments = "", const std::string& videoDriver = "dummy") {
        return ChildProcess("cd '" + root.path("build/bin") + "' && SDL_VIDEODRIVER=" + videoDriver + " exec '" +
                            ZORVIK_EXECUTABLE + "' " + arguments + " </dev/null");
    }

    std::string runToItsEnd(const std::string& arguments = "") {
        ChildProcess program = start(arguments);
        EXPECT_EQ(program.finish(), 0) << program.output;
        return program.output;
    }

    TempDir root;
};

} // namespace

TEST_F(ProgramTest, RunsTheScriptThatTheConfigurationNames) {
    root.write("build/bin/config.ini", "[General]\nMainScript = game.as\n");
    root.write("build/bin/game.as", QUITTING_SCRIPT);

    EXPECT_EQ(runToItsEnd(), "Checking for and Loading Config.ini!\n"
                             "Successfully loaded config file\n"
                             "Starting Zorvik engine\n"
                             "Initializing SDL\n"
                             "Initializing Control\n"
                             "Control: Startup script: game.as\n"
                             "ASEngine: Loading script file: game.as\n"
                             "ran\n");
    EXPECT_THAT(readFile(root.path("build/bin/Zorvik.log")), HasSubstr(": ran\n"));
}

TEST_F(ProgramTest, FallsBackOnTheDefaultScript) {
    root.write("Scripts/main.as", QUITTING_SCRIPT);
    EXPECT_THAT(runToItsEnd(), AllOf(HasSubstr("WARNING - Failed to load config!"),
                                     HasSubstr("WARNING - IniFile loader said: IniFile: Error opening ini file!"),
                                     HasSubstr("ran\n")));

    root.write("build/bin/config.ini", "[General]\nMainScript =\n");
    EXPECT_THAT(runToItsEnd(), HasSubstr("ran\n"));
}

TEST_F(ProgramTest, DebugsOnlyWhenEveryArgumentAsksForIt) {
    root.write("Scripts/main.as", QUITTING_SCRIPT);
    const auto debugs = HasSubstr("** DEBUG MODE **");
    const auto complains = HasSubstr("ERROR - Invalid Parameters!");

    EXPECT_THAT(runToItsEnd("-debug -DEBUG"), AllOf(debugs, Not(complains), HasSubstr("ran\n")));
    for (const char* arguments : {"-debug other", "other -debug"})
        EXPECT_THAT(runToItsEnd(arguments), AllOf(Not(debugs), complains, HasSubstr("ran\n"))) << arguments;
}

TEST_F(ProgramTest, GivesUpWithoutSdl) {
    ChildProcess program = start("", "missing");
    EXPECT_EQ(program.finish(), 255);
    EXPECT_THAT(program.output, HasSubstr("ERROR - Couldn't Initialize SDL on this system"));
}

TEST_F(ProgramTest, AnInterruptEndsTheScriptInOrder) {
    root.write("Scripts/main.as", R"(
        class Farewell { ~Farewell() { echo("destroyed"); } }
        Farewell farewell;
        void main(Control@ control) { echo("ran"); })");
    ChildProcess program = start();
    ASSERT_TRUE(program.waitForOutput("ran\n"));

    program.signal(SIGINT);
    EXPECT_EQ(program.finish(), 0);
    EXPECT_THAT(program.output, HasSubstr("destroyed\n"));
}

TEST_F(ProgramTest, SaysWhereAScriptDoesntCompileAndWaitsToBeEnded) {
    root.write("Scripts/main.as", "void main(Control@ control) {\n    unknown();\n}\n");
    ChildProcess program = start();
    ASSERT_TRUE(program.waitForOutput("Loading script file"));

    program.signal(SIGTERM);
    EXPECT_EQ(program.finish(), 0);
    EXPECT_THAT(program.output, AllOf(testing::ContainsRegex("ERROR - In .*main.as: .* at row: 2 col: 5"),
                                      HasSubstr("WARNING - Error loading main script. Check log for details")));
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

#include "runtime/Program.h"

#include "core/Log.h"
#include "core/Platform.h"
#include "core/ZorvException.h"
#include "runtime/Control.h"
#include "runtime/EngineSettings.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace Zorvik {

namespace {

constexpr const char* DEFAULT_MAIN_SCRIPT = "../../Scripts/main.as";
constexpr int EXIT_NO_SDL = -1;

struct CommandLine {
    bool debug = false;
    bool invalid = false;
};

CommandLine parseCommandLine(int argc, char** argv) {
    for (int index = 1; index < argc; ++index) {
        if (SDL_strcasecmp(argv[index], "-debug") != 0)
            return {.invalid = true};
    }
    return {.debug = argc > 1};
}

/// A library may call `exit` in the middle of a run, as Xlib does when the display goes away. The destructor of the
/// job pool would then wait for the script job for ever, so while this lives the process ends before it gets there.
class ExitGuard {
public:
    /// Exit handlers and the destructors of globals run newest first, so the pool must exist by now.
    ExitGuard() {
        armed = true;
        std::atexit(endProcess);
    }
    ExitGuard(const ExitGuard&) = delete;
    ExitGuard& operator=(const ExitGuard&) = delete;
    ~ExitGuard() { armed = false; }

private:
    static void endProcess() {
        if (!armed)
            return;
        logError("A system library has ended the program");
        std::fflush(stdout);
        std::_Exit(EXIT_FAILURE);
    }

    static inline std::atomic<bool> armed = false;
};

void runControl(const String& mainScript, bool debug) {
    const auto control = makeShared<Control>();
    const ExitGuard exitGuard;
    if (debug)
        control->enterDebugMode();
    echo("Initializing Control");
    control->run(mainScript.isEmpty() ? String(DEFAULT_MAIN_SCRIPT) : mainScript);
    control->shutdown();
}

} // namespace

int runProgram(int argc, char** argv) {
    const CommandLine commandLine = parseCommandLine(argc, argv);
    if (commandLine.invalid)
        logError("Invalid Parameters!");
    setThreadName(CALLING_THREAD, "Input Thread");

    EngineSettings& settings = EngineSettings::global();
    settings.loadConfig();

    echo("Starting Zorvik engine");
    echo("Initializing SDL");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) < 0) {
        logError("Couldn't Initialize SDL on this system");
        return EXIT_NO_SDL;
    }

    int exitCode = EXIT_SUCCESS;
    try {
        runControl(settings.mainScript, commandLine.debug);
    } catch (const ZorvException& error) {
        showMessageBox("Error occurred", error.what());
        exitCode = EXIT_FAILURE;
    }
    SDL_Quit();
    return exitCode;
}

} // namespace Zorvik

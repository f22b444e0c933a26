#include "core/Log.h"
#include "core/Platform.h"
#include "core/ZorvException.h"
#include "runtime/Control.h"
#include "runtime/EngineSettings.h"

#include <SDL.h>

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

void runControl(const String& mainScript, bool debug) {
    const auto control = makeShared<Control>();
    if (debug)
        control->enterDebugMode();
    echo("Initializing Control");
    control->run(mainScript.isEmpty() ? String(DEFAULT_MAIN_SCRIPT) : mainScript);
    control->shutdown();
}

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

} // namespace

} // namespace Zorvik

int main(int argc, char** argv) {
    return Zorvik::runProgram(argc, argv);
}

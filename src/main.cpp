#include "loaders/fbx/assimp/ImportProcess.h"
#include "runtime/Program.h"

#include <cstdint>

/// The graphics driver of a laptop with two GPUs looks for this export, and then runs the program on the faster one.
extern "C" const uint32_t NvOptimusEnablement = 1;

int main(int argc, char** argv) {
    // Before anything of a normal start, which takes no notice of the environment.
    if (const std::optional<int> exitCode = Zorvik::serveImportIfAsked())
        return *exitCode;
    return Zorvik::runProgram(argc, argv);
}

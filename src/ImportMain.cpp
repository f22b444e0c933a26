#include "core/Subprocess.h"
#include "loaders/fbx/assimp/ImportProcess.h"

#include <cstdlib>

// The import process that the engine starts for a DAE or DXF file. It could be the engine's own executable; this one
// links only what an import needs, and so starts in a fraction of the time.

namespace Zorvik {

// Run by hand, it must not empty the engine's log in the working directory.
const bool IS_SUBPROCESS_PROGRAM = true;

} // namespace Zorvik

int main() {
    return Zorvik::serveImportIfAsked().value_or(EXIT_FAILURE);
}

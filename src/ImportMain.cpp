#include "loaders/fbx/ImportProcess.h"

#include <cstdlib>

// The import process that the engine starts for a DAE or DXF file. It could be the engine's own executable; this one
// links only what an import needs, and so starts in a fraction of the time.
int main() {
    return Zorvik::serveImportIfAsked().value_or(EXIT_FAILURE);
}

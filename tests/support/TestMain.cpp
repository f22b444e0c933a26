#include "loaders/fbx/assimp/ImportProcess.h"

#include <gmock/gmock.h>

// A test that loads a DAE or DXF file starts this program again as its import process.
int main(int argc, char** argv) {
    if (const std::optional<int> exitCode = Zorvik::serveImportIfAsked())
        return *exitCode;
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}

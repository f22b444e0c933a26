#include "FuzzHarness.h"
#include "loaders/fbx/file/FBXRecord.h"
#include "scene/Level.h"
#include "scene/Scene.h"
#include "support/FBXFile.h"

// Reads the input as an FBX model and as an FBX level. Other content would go to Assimp, whose safety is not ours.

namespace {

std::vector<std::string> makeSeeds() {
    const Zorvik::Test::FBXFile file = Zorvik::Test::assortedFBXFile();
    const Zorvik::Test::FBX6File fbx6 = Zorvik::Test::assortedFBX6File();
    return {file.text(),
            file.binary(7400, false),
            file.binary(7400),
            file.binary(7500),
            file.binary(7400, {.compress = false, .bigEndian = true}),
            fbx6.text(),
            fbx6.binary({.compress = false, .classAfterName = false}),
            fbx6.binary({.bigEndian = true, .classAfterName = false})};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Zorvik::Fuzz::handleSeedOption(*argc, *argv, makeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Zorvik;
    const std::string_view bytes = Fuzz::bytesOf(data, size);
    if (!isBinaryFBX(bytes) && !isTextFBX(bytes))
        return -1;
    Fuzz::Harness& harness = Fuzz::harness();
    const String path = harness.directory.write("in.fbx", bytes);
    { [[maybe_unused]] const auto model = harness.freshPool().get(path); }
    const auto scene = makeShared<Scene>();
    makeShared<Level>(scene.get(), harness.pool.get())->Load(path);
    harness.log.clear();
    return 0;
}

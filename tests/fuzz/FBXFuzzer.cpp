/*
 * Loads each input that looks like FBX twice, first as a model through a new pool and then as a
 * level into a new scene that uses the same pool. The seeds hold the same few contents as text and
 * as binary files of several layouts, so that the fuzzer starts with each of the readers' paths in
 * reach.
 */
#include "FuzzHarness.h"
#include "loaders/fbx/file/FBXRecord.h"
#include "scene/Level.h"
#include "scene/Scene.h"
#include "support/FBXFile.h"

#include <bit>

// Reads the input as an FBX model and as an FBX level. Other content would go to Assimp, whose safety is not ours.

namespace {

/// A bone whose one curve has a key of every kind, each with flags and data of its own.
Zorvik::Test::FBXFile curvesFile() {
    using Zorvik::Test::FBXFile;
    // One set of flags for each of the eight keys below, in the same order. The 32 numbers there
    // are four for each key.
    constexpr int32_t AUTOMATIC = 0x8, CLAMPED = 0x1008, PROGRESSIVE = 0x6008, TCB = 0x208, BROKEN = 0xC08,
                      BOTH_WEIGHTED = 0x3000408, CONSTANT_NEXT = 0x102, LINEAR = 0x4;
    // Carries the bits of an integer, where a conversion would store the number 68869 with other
    // bits. 68869 is 1 * 65536 + 3333, so its 16-bit halves are 1 and 3333.
    const float weights = std::bit_cast<float>(68869u);
    FBXFile file;
    file.animate(file.layer(file.stack("Walk", 0, 2)), file.bone("Hip"), "Lcl Rotation", 'X',
                 {{0, 0.25, 0.5, 0.75, 1, 1.25, 1.5, 2},
                  {0, 10, 10.01f, 30, -5, 0, 8, 8},
                  0,
                  {0, 50, 0, 0, -600, 0, 0,       0, 0, 0, 0, 0, 0.5f, 0.5f, -0.5f, 0,
                   3, -2, 0, 0, 1,    2, weights, 0, 0, 0, 0, 0, 0,    0,    0,     0},
                  {AUTOMATIC, CLAMPED, PROGRESSIVE, TCB, BROKEN, BOTH_WEIGHTED, CONSTANT_NEXT, LINEAR}});
    return file;
}

std::vector<std::string> makeSeeds() {
    const Zorvik::Test::FBXFile file = Zorvik::Test::assortedFBXFile();
    const Zorvik::Test::FBX6File fbx6 = Zorvik::Test::assortedFBX6File();
    const Zorvik::Test::FBXFile curves = curvesFile();
    return {curves.text(),
            curves.binary(7400, false),
            file.text(),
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
    // -1 tells libFuzzer to keep the input out of the corpus.
    if (!isBinaryFBX(bytes) && !isTextFBX(bytes))
        return -1;
    Fuzz::Harness& harness = Fuzz::harness();
    const String path = harness.directory.write("in.fbx", bytes);
    { [[maybe_unused]] const auto model = harness.freshPool().get(path); }
    const auto scene = makeShared<Scene>();
    // Needs the pool that freshPool() has just made. The level itself is gone at the end of this
    // statement, before the scene is.
    makeShared<Level>(scene.get(), harness.pool.get())->Load(path);
    harness.log.clear();
    return 0;
}

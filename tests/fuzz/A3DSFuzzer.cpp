/*
 * Feeds each input to the engine as a 3DS model file, read through a new pool. The seeds are a
 * cube with a material, smoothing groups and texture coordinates, and a bare one.
 */
#include "FuzzHarness.h"
#include "support/A3DSFiles.h"

namespace {

std::vector<std::string> makeSeeds() {
    using namespace Zorvik::Test::A3DS;
    const std::string groups =
        materialGroup("Wood", {0, 1, 5, 11}) + smoothingGroups({1, 1, 2, 2, 3, 3, 0, 0, 4, 4, 0, 1});
    const std::string wood = material("Wood", diffuse(chunk(0x0011, "\xFF\x80\0")) + textureMap("a.tga"));
    return {
        file(wood + object("Cube", cube(groups) + texCoords(std::vector<Zorvik::Vector2>(8)))),
        file(object("Bare", cube())),
    };
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Ends the process here if seeds were asked for.
    Zorvik::Fuzz::handleSeedOption(*argc, *argv, makeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Zorvik::Fuzz::Harness& harness = Zorvik::Fuzz::harness();
    const Zorvik::String path = harness.directory.write("in.3ds", Zorvik::Fuzz::bytesOf(data, size));
    { [[maybe_unused]] const auto model = harness.freshPool().get(path); }
    // The harness outlives each input, so its log would otherwise grow with every run.
    harness.log.clear();
    return 0;
}

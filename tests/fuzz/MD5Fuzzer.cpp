/*
 * Splits each input into a mesh and an animation file, then loads the model through a wrapper file
 * that is written once at the start and names both.
 */
#include "FuzzHarness.h"
#include "support/MD5Files.h"

#include <algorithm>

// The input is an md5mesh file, then a zero byte and an md5anim file, of the model that a fixed wrapper names.

namespace {

constexpr char SEPARATOR = '\0';

std::string& wrapperPath() {
    static std::string path;
    return path;
}

std::vector<std::string> makeSeeds() {
    const Zorvik::Test::MD5Files files;
    return {files.mesh + SEPARATOR + files.animation};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Zorvik::Fuzz::handleSeedOption(*argc, *argv, makeSeeds);
    // Also writes a mesh and an animation, which each input then overwrites.
    wrapperPath() = Zorvik::Test::MD5Files().write(Zorvik::Fuzz::harness().directory);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Zorvik::Test::MD5Files;
    Zorvik::Fuzz::Harness& harness = Zorvik::Fuzz::harness();
    const std::string_view bytes = Zorvik::Fuzz::bytesOf(data, size);
    // Without a separator, find() gives npos and the whole input is the mesh. The second min()
    // then keeps substr() within its range: for "abc" both offsets are 3, and the animation is
    // empty.
    const size_t split = std::min(bytes.find(SEPARATOR), bytes.size());
    harness.directory.write(MD5Files::MESH_PATH, bytes.substr(0, split));
    harness.directory.write(MD5Files::ANIMATION_PATH, bytes.substr(std::min(split + 1, bytes.size())));
    { [[maybe_unused]] const auto model = harness.freshPool().get(wrapperPath().c_str()); }
    harness.log.clear();
    return 0;
}

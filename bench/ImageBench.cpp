#include "Ratio.h"
#include "scene/resources/FreeImageLoader.h"
#include "support/Files.h"

#include <FreeImage.h>

#include <array>
#include <fstream>

namespace Zorvik {
namespace {

const std::array<std::string, 3>& samplePaths() {
    static const std::array<std::string, 3> paths = {Test::sourcePath("Assets/Samples/Tiles.png"),
                                                     Test::sourcePath("Assets/Samples/Crate.png"),
                                                     Test::sourcePath("Assets/Fonts/Sans14.png")};
    return paths;
}

void engineSamples(benchmark::State& state) {
    FreeImageLoader loader(nullptr, ImageFormat::PNG);
    for (auto _ : state) {
        for (const std::string& path : samplePaths()) {
            std::ifstream file(path, std::ios::binary);
            if (!loader.load(file, path))
                return state.SkipWithError("A sample image didn't load");
        }
    }
}

/// The samples are all of 24 or 32 bits, which the engine uploads as they are.
void freeImageSamples(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& path : samplePaths()) {
            FIBITMAP* image = FreeImage_Load(FIF_PNG, path.c_str(), 0);
            if (!image)
                return state.SkipWithError("A sample image didn't load");
            FreeImage_Unload(image);
        }
    }
}

BENCHMARK(engineSamples)->Unit(benchmark::kMicrosecond);
BENCHMARK(freeImageSamples)->Unit(benchmark::kMicrosecond);

const Bench::AtMost sampleImages{"The sample images / bare FreeImage", "engineSamples", "freeImageSamples", 1.2};

} // namespace
} // namespace Zorvik

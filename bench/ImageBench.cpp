#include "Ratio.h"
#include "render/Texture.h"
#include "scene/resources/FreeImageLoader.h"
#include "scene/resources/ResourcePool.h"
#include "support/Files.h"

#include <FreeImage.h>

#include <array>
#include <fstream>
#include <memory>
#include <unordered_map>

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

constexpr int64_t REQUESTS = 1000;

/// A script that asks for a texture that it holds, again and again, as a label or a poster may each frame.
void poolRequests(benchmark::State& state) {
    const auto pool = makeShared<ResourcePool>();
    const String name(samplePaths()[2]);
    const SharedPtr<Texture> held = pool->getTexture(name);
    if (!held)
        return state.SkipWithError("The sample image didn't load");
    for (auto _ : state)
        for (int64_t i = 0; i < REQUESTS; ++i)
            benchmark::DoNotOptimize(pool->getTexture(name));
    state.SetItemsProcessed(state.iterations() * REQUESTS);
}

/// The same requests of a bare cache: a name looked up in a hash map of weak pointers.
void hashMapRequests(benchmark::State& state) {
    const auto held = std::make_shared<int>(0);
    std::unordered_map<std::string, std::weak_ptr<int>> cache{{samplePaths()[2], held}};
    const String name(samplePaths()[2]);
    for (auto _ : state)
        for (int64_t i = 0; i < REQUESTS; ++i)
            benchmark::DoNotOptimize(cache.find(std::string(name.view()))->second.lock());
    state.SetItemsProcessed(state.iterations() * REQUESTS);
}

BENCHMARK(poolRequests)->Unit(benchmark::kMicrosecond);
BENCHMARK(hashMapRequests)->Unit(benchmark::kMicrosecond);

const Bench::AtMost heldTextures{"Asking the pool for a held texture / a bare hash map", "poolRequests",
                                 "hashMapRequests", 10};

} // namespace
} // namespace Zorvik

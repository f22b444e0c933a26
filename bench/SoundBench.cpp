#include "Ratio.h"
#include "sound/OGGLoader.h"
#include "support/Files.h"
#include "support/SampleFiles.h"

#include <malloc.h>
#include <vorbis/vorbisfile.h>

#include <fstream>
#include <memory>

namespace Zorvik {
namespace {

// A game keeps the sounds that it loads, so each one takes fresh pages. Left to itself, malloc would hand the baseline
// the block of the previous iteration, but not the loader, whose block is just over the size that it recycles.
[[maybe_unused]] const int freshPagesForEveryLoad = mallopt(M_MMAP_THRESHOLD, 128 * 1024);

/// Three minutes of a stereo tone.
const std::string& songPath() {
    constexpr uint32_t RATE = 44100;
    static Test::TempDir directory;
    static const std::string path = directory.write(
        "song.ogg", Test::oggFile(Test::waveFile(2, RATE, 16, Test::sineSamples(2, RATE, 440, 180 * RATE))));
    return path;
}

void oggLoader(benchmark::State& state) {
    const std::string& path = songPath();
    for (auto _ : state) {
        std::ifstream file(path, std::ios::binary);
        if (!OGGLoader(nullptr).load(file, path))
            state.SkipWithError("The song didn't load");
    }
}

void libvorbisfile(benchmark::State& state) {
    const std::string& path = songPath();
    for (auto _ : state) {
        OggVorbis_File file;
        if (ov_fopen(path.c_str(), &file) != 0)
            return state.SkipWithError("The song didn't open");
        const auto size = long(ov_pcm_total(&file, -1)) * ov_info(&file, -1)->channels * long(sizeof(int16_t));
        const auto pcm = std::make_unique_for_overwrite<char[]>(size_t(size));
        for (long done = 0, count = 1; count > 0; done += count)
            count = ov_read(&file, pcm.get() + done, int(size - done), false, sizeof(int16_t), true, nullptr);
        ov_clear(&file);
    }
}

BENCHMARK(oggLoader)->Unit(benchmark::kMillisecond);
BENCHMARK(libvorbisfile)->Unit(benchmark::kMillisecond);

const Bench::AtMost oggDecoding{"Three-minute Ogg / libvorbisfile", "oggLoader", "libvorbisfile", 1.2};

} // namespace
} // namespace Zorvik

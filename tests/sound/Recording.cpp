/*
 * Has OpenAL write its mix to a WAV file and measures the loudness from that file as it grows. The
 * constructor sets the environment, so it must run before the process first uses OpenAL. `listen`
 * skips past the current end and waits for new audio, while `whole` takes what is there.
 */
#include "sound/Recording.h"

#include "support/Files.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace Zorvik::Test {

namespace {

using namespace std::chrono_literals;

using Frame = std::array<int16_t, 2>;

constexpr size_t HEADER_BYTES = 68;

/// Covers what the mixer and the file's buffer still hold from before a change, and the fade that follows it.
constexpr size_t SETTLING_FRAMES = 4096;
// 20 periods of 100 frames, so 2000. With whole periods the result doesn't depend on where in the
// wave the stretch starts.
constexpr size_t MEASURED_FRAMES = 20 * Recording::RATE / Recording::TONE;

/// OpenAL reads its settings once in a process, so all recordings go to the same place.
std::string configureOnce() {
    static TempDir directory;
    const std::string mix = directory.path("mix.wav");
    const std::string settings =
        "[general]\ndrivers=wave\nchannels=stereo\nsample-type=int16\nfrequency=" + std::to_string(Recording::RATE) +
        "\nhrtf=false\ndither=false\n[wave]\nfile=" + mix;
    setenv("ALSOFT_CONF", directory.write("alsoft.conf", settings + "\n").c_str(), true);
    // This variable would override the `drivers` setting above.
    unsetenv("ALSOFT_DRIVERS");
    return mix;
}

size_t framesIn(const std::string& path) {
    // A file still shorter than its header counts as 0 frames instead of wrapping around.
    return (std::max<size_t>(std::filesystem::file_size(path), HEADER_BYTES) - HEADER_BYTES) / sizeof(Frame);
}

Loudness measure(const std::string& path, size_t first, size_t count) {
    std::vector<Frame> frames(count);
    std::ifstream file(path, std::ios::binary);
    file.seekg(std::streamoff(HEADER_BYTES + first * sizeof(Frame)));
    EXPECT_TRUE(file.read(reinterpret_cast<char*>(frames.data()), std::streamsize(count * sizeof(Frame))))
        << "The mixer has stopped";

    Loudness sum;
    for (const auto& [left, right] : frames) {
        sum.left += left * left;
        sum.right += right * right;
    }
    return {std::sqrt(sum.left / double(count)), std::sqrt(sum.right / double(count))};
}

} // namespace

Recording::Recording() : path(configureOnce()) {}

// Also removes the empty directory that `unplug` leaves, which would block the next recording.
Recording::~Recording() {
    std::filesystem::remove(path);
}

Loudness Recording::listen() const {
    const size_t first = framesIn(path) + SETTLING_FRAMES;
    // Ends the wait if the mixer has stopped. `measure` then reads too little and fails the test.
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (framesIn(path) < first + MEASURED_FRAMES && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(2ms);
    return measure(path, first, MEASURED_FRAMES);
}

Loudness Recording::whole() const {
    return measure(path, 0, framesIn(path));
}

void Recording::unplug() {
    std::filesystem::create_directory(path);
}

} // namespace Zorvik::Test

/*
 * Loads WAV files through the pool and checks the sound that comes out, or the warning for each
 * kind of damage. The tests overwrite bytes of a valid file at fixed offsets, so they depend on
 * the layout that `waveFile` writes: a 12-byte RIFF header, a 24-byte format chunk, and the data
 * chunk from offset 36.
 */
#include "sound/WAVLoader.h"

#include "sound/Sound.h"
#include "support/PoolFixture.h"

namespace Zorvik::Test {
namespace {

using testing::ElementsAre;

using WAVLoaderTest = PoolFixture;

// Keeps the length, and so the later offsets, as long as the new bytes end within the file.
std::string overwritten(std::string file, size_t offset, const std::string& bytes) {
    return file.replace(offset, bytes.size(), bytes);
}

TEST_F(WAVLoaderTest, DeliversTheSamplesAsTheyAre) {
    const std::tuple<uint16_t, uint32_t, uint16_t, std::string> cases[] = {
        {2, 44100, 16, "LLRRllrr"},
        {1, 8000, 8, "abc"},
        {6, 96000, 24, std::string(18, 'x')},
        {1, 22050, 16, ""},
    };
    for (const auto& [channels, rate, bits, samples] : cases) {
        // Neither the two outer sizes nor what follows the samples matter.
        const std::string file = waveFile(channels, rate, bits, samples) + "LIST";
        const auto sound = pool->getSound(write("a.wav", overwritten(overwritten(file, 4, "????"), 16, "????")));
        ASSERT_TRUE(sound);
        EXPECT_EQ(std::tie(sound->channels, sound->frequency, sound->bits), std::tie(channels, rate, bits));
        EXPECT_EQ(std::string(sound->getData(), sound->getData() + sound->getSize()), samples);
        // The pool loads anew on a second request, even while the first sound is held.
        EXPECT_NE(pool->getSound("a.wav"), sound);
    }
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(WAVLoaderTest, SaysWhyAFileIsRefused) {
    const std::string file = waveFile(1, 8000, 16, "samples!");
    // Short input is reported before wrong content: the bare "RIFX" and the 35-byte file also have
    // bad values. A data size of 0xFFFFFFFF must fail on the 8 bytes present.
    const std::pair<std::string, const char*> cases[] = {
        {overwritten(file, 0, "RIFX"), "Invalid RIFF header"},
        {"RIFX", "Error reading RIFF header: Read beyond End of File"},
        {file.substr(0, 11), "Error reading RIFF header: Read beyond End of File"},
        {overwritten(file, 8, "AVI "), "RIFF, but not WAVE"},
        {overwritten(file, 12, "JUNK"), "Invalid format header"},
        {overwritten(file, 20, "\3").substr(0, 35), "Error reading format header: Read beyond End of File"},
        {overwritten(file, 20, "\3"), "WAVE, but not PCM. This parser only supports PCM"},
        {overwritten(file, 36, "LIST"), "Invalid data"},
        {file.substr(0, file.size() - 1), "Error reading wave data: Read beyond End of File"},
        {overwritten(file, 40, "\xFF\xFF\xFF\xFF"), "Error reading wave data: Read beyond End of File"},
    };
    for (const auto& [bytes, warning] : cases) {
        log.clear();
        EXPECT_FALSE(pool->getSound(write("a.wav", bytes)));
        EXPECT_THAT(log.lines(), ElementsAre(std::string("WARNING - ") + warning));
    }
}

} // namespace
} // namespace Zorvik::Test

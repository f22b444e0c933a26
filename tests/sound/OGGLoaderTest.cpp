/*
 * Encodes a sine tone as Ogg Vorbis, loads it through the resource pool and compares the samples
 * with those of `oggdec`. The other loader tests take the same file apart into pages, then drop,
 * damage, insert or chain some of them before loading the result. They check both the sound and
 * the warnings, which `load` clears each time. A last test covers the conversion of samples to 16
 * bits by itself.
 */
#include "sound/OGGLoader.h"

#include "sound/Sound.h"
#include "sound/VorbisDecoder.h"
#include "support/PoolFixture.h"

#include <cmath>
#include <cstring>
#include <numeric>
#include <sstream>

namespace Zorvik::Test {
namespace {

using testing::ElementsAre;

constexpr uint32_t RATE = 22050;
// Twenty seconds and one more frame, 441001 in all, so that a length rounded to whole seconds or
// to an even number would show.
constexpr uint32_t FRAMES = 20 * RATE + 1;

std::string toneFile(uint16_t channels, int serial = 1) {
    return oggFile(waveFile(channels, RATE, 16, sineSamples(channels, RATE, 440, FRAMES)), serial);
}

std::string joined(const std::vector<std::string>& pages) {
    return std::accumulate(pages.begin(), pages.end(), std::string());
}

/// Sets the lowest bit of the page's first packet, which marks it as a header.
std::string spoilt(std::string page) {
    // An Ogg page header has 27 bytes, the last of which counts the entries of the segment table
    // that follows. With one entry, the packet starts at byte 28. The cast keeps a count above 127
    // from turning negative.
    page[27 + uint8_t(page[26])] ^= 1;
    // With a stale checksum, the page would be dropped as a whole and its packet would never reach
    // the decoder.
    repairOggChecksums(page);
    return page;
}

class OGGLoaderTest : public PoolFixture {
protected:
    SharedPtr<Sound> load(std::string_view bytes) {
        log.clear();
        return pool->getSound(write("a.ogg", bytes));
    }

    /// The first holds one header and the second the other two. At least three pages of audio follow.
    std::vector<std::string> pages = oggPages(toneFile(1));
};

TEST_F(OGGLoaderTest, AgreesWithOggdec) {
    for (const uint16_t channels : {1, 2}) {
        const std::string file = toneFile(channels);
        const std::string expected = runTool("oggdec --quiet --raw --output=- -", file);
        const auto sound = load(file);
        ASSERT_TRUE(sound);
        EXPECT_EQ(std::tie(sound->channels, sound->frequency, sound->bits), std::tuple(channels, RATE, 16));
        // For two channels this is 441001 * 2 * 2 = 1764004 bytes.
        ASSERT_EQ(sound->getSize(), FRAMES * channels * sizeof(int16_t));
        ASSERT_EQ(sound->getSize(), expected.size());

        // Full scale is 32767 here and 32768 there.
        for (size_t at = 0; at < expected.size(); at += sizeof(int16_t)) {
            int16_t ours, theirs;
            std::memcpy(&ours, sound->getData() + at, sizeof ours);
            std::memcpy(&theirs, expected.data() + at, sizeof theirs);
            ASSERT_NEAR(ours, theirs, 1) << "at byte " << at;
        }
        EXPECT_TRUE(log.isEmpty());
    }
}

TEST_F(OGGLoaderTest, NeedsAllThreeHeadersAndNothingMore) {
    EXPECT_FALSE(load(""));
    EXPECT_TRUE(log.isEmpty());

    // Either the file ends after the first header, or that header isn't recognised as one.
    for (const std::string& bytes : {pages[0], spoilt(pages[0]) + pages[1]}) {
        EXPECT_FALSE(load(bytes));
        EXPECT_THAT(log.lines(), ElementsAre("WARNING - Invalid format header"));
    }
    EXPECT_FALSE(load(pages[0] + spoilt(pages[1])));
    EXPECT_THAT(log.warnings(), ElementsAre("Failed to initialize header info: vorbis_synthesis_headerin"));

    // The headers alone make a valid sound without samples.
    const auto silent = load(pages[0] + pages[1]);
    ASSERT_TRUE(silent);
    EXPECT_EQ(silent->getSize(), 0u);
    EXPECT_EQ(silent->frequency, RATE);
}

TEST_F(OGGLoaderTest, SurvivesABadPageUnlessItIsTheLast) {
    // This is the first page of audio. A bad packet there costs a warning, but not the sound.
    pages[2] = spoilt(pages[2]);
    EXPECT_TRUE(load(joined(pages)));
    EXPECT_THAT(log.warnings(), ElementsAre("Failed to decode block: vorbis_synthesis"));

    pages.back() = spoilt(pages.back());
    EXPECT_FALSE(load(joined(pages)));
}

TEST_F(OGGLoaderTest, SkipsGarbageAndPagesOfNoStream) {
    // The inserted page has serial number 2, for which no stream was begun. The exact size below
    // shows that neither it nor the garbage adds or costs a sample.
    pages.insert(pages.begin() + 2, oggPages(toneFile(1, 2))[2]);
    pages.insert(pages.end() - 1, "garbage");
    const auto sound = load(joined(pages));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->getSize(), FRAMES * sizeof(int16_t));
}

TEST_F(OGGLoaderTest, ChainedStreamsShareTheFirstOnesHeaders) {
    // Whether or not the serial number changes, the second stream's three headers are taken for
    // audio and give the three warnings. Its samples are still decoded, to within 4410 bytes of
    // twice the size.
    for (const int secondSerial : {1, 2}) {
        const auto sound = load(joined(pages) + toneFile(1, secondSerial));
        ASSERT_TRUE(sound);
        EXPECT_NEAR(sound->getSize(), 2 * FRAMES * sizeof(int16_t), RATE / 5);
        EXPECT_EQ(log.count("Failed to decode block: vorbis_synthesis"), 3);
    }
}

TEST_F(OGGLoaderTest, GivesUpOnASoundThatOutgrowsTheLimit) {
    std::istringstream file(joined(pages));
    // The limit is one byte less than the sound needs.
    EXPECT_FALSE(OGGLoader(nullptr, FRAMES * sizeof(int16_t) - 1).load(file, "a.ogg"));
    EXPECT_THAT(log.warnings(), ElementsAre("Sound is too long to be held in memory"));
}

TEST(VorbisDecoderTest, RoundsAndClipsSamples) {
    // Samples are scaled by 32767 and rounded to the nearest integer, so 0.6 of a step gives 1 and
    // -0.4 gives 0. Clipping reaches down to -32768, which -1.0 itself doesn't, and NaN becomes
    // silence.
    const std::pair<float, int> cases[] = {
        {0.0f, 0},           {1.0f, 32767},  {-1.0f, -32767}, {0.6f / 32767, 1},   {-0.4f / 32767, 0},
        {-0.6f / 32767, -1}, {1e20f, 32767}, {-1.5f, -32768}, {-INFINITY, -32768}, {NAN, 0},
    };
    for (const auto& [sample, expected] : cases) {
        std::vector<int16_t> pcm(5);
        toPcm16(std::vector(pcm.size(), sample), pcm.data(), 1);
        EXPECT_THAT(pcm, testing::Each(expected)) << sample;
    }
}

} // namespace
} // namespace Zorvik::Test

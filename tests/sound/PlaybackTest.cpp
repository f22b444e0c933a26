/*
 * Plays short generated sounds through a device, a context and a source, and checks how loud each
 * side of the recorded mix gets. Tests call `open`, change something, and then call
 * `mix.listen()`, which waits for audio mixed after the change. Buffers, velocities and refusals
 * are checked through OpenAL and the log instead. The later tests are about lifetime: what keeps a
 * context alive, and what a source does without one.
 */
#include "core/math/Math.h"
#include "scene/Link.h"
#include "scene/Scene.h"
#include "sound/OpenALContext.h"
#include "sound/OpenALDevice.h"
#include "sound/OpenALListener.h"
#include "sound/OpenALSource.h"
#include "sound/Recording.h"
#include "sound/Sound.h"
#include "support/PoolFixture.h"

#include <AL/al.h>

#include <algorithm>
#include <array>
#include <functional>

namespace Zorvik::Test {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

// What the tone measures on one side at volume 1 and distance 1. Gain falls with distance, so 4
// units away leave FULL / 4.
constexpr double FULL = HALF_SCALE_SINE;

class PlaybackTest : public PoolFixture {
protected:
    /// Leaves a looping source one unit to the right of the listener.
    void open() {
        device = makeShared<OpenALDevice>();
        scene = makeShared<Scene>();
        context = device->createContext(scene.get());
        source = context->createSource();
        // The tone lasts 1000 frames and `listen` skips 4096 before it measures, so without the
        // loop it would hear silence.
        source->set_loop(true);
        source->setPosition(1, 0, 0);
    }

    SharedPtr<Sound> makeSound(uint16_t channels, uint16_t bits, std::string_view samples,
                               uint32_t rate = Recording::RATE) {
        return pool->getSound(write("a.wav", waveFile(channels, rate, bits, samples)));
    }

    /// Ten periods, about 20 ms.
    SharedPtr<Sound> makeTone(uint16_t channels = 1) {
        return makeSound(channels, 16, sineSamples(channels, Recording::RATE, Recording::TONE, 1000));
    }

    /// In the device of the current context. OpenAL Soft numbers its objects from 1.
    static int countBuffers() {
        int count = 0;
        for (ALuint name = 1; name < 100; ++name)
            count += alIsBuffer(name);
        return count;
    }

    // Declared first, so that OpenAL is configured before a device opens, and the file is removed
    // after the pointers below are gone.
    Recording mix;
    SharedPtr<Sound> tone = makeTone();
    SharedPtr<OpenALDevice> device;
    SharedPtr<Scene> scene;
    SharedPtr<OpenALContext> context;
    SharedPtr<OpenALSource> source;
};

TEST_F(PlaybackTest, PlaceAndVolumeShapeTheMix) {
    open();
    ASSERT_TRUE(source->play(tone.get()));
    EXPECT_THAT(mix.listen(), Is(0, FULL));

    source->setPosition(-4, 0, 0);
    EXPECT_THAT(mix.listen(), Is(FULL / 4, 0));

    source->set_volume(0.5f);
    EXPECT_EQ(source->get_volume(), 0.5f);
    EXPECT_THAT(mix.listen(), Is(FULL / 8, 0));

    source->stop();
    EXPECT_THAT(mix.listen(), Is(0, 0));
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(PlaybackTest, TheListenerHearsInTheEnginesAxes) {
    open();
    source->play(tone.get());
    OpenALListener& listener = *context->getListener();

    listener.setPosition(3, 0, 0);
    EXPECT_THAT(mix.listen(), Is(FULL / 2, 0));

    // A quarter turn to the left puts +Y on the right.
    listener.rotate(Vector3::UNIT_Z, PI / 2);
    source->setPosition(3, 1, 0);
    EXPECT_THAT(mix.listen(), Is(0, FULL));

    // Half a turn about its own forward axis puts the listener upside down and swaps its sides,
    // while the source stays put.
    listener.relRotate(Vector3::UNIT_Y, PI);
    EXPECT_THAT(mix.listen(), Is(FULL, 0));
}

TEST_F(PlaybackTest, ASourceFollowsTheObjectItIsLinkedTo) {
    open();
    const auto car = makeShared<Object>();
    scene->add(source.get());
    // The link replaces the source's own position: the car at x = -2 gives FULL / 2, where a kept
    // offset of 1 would give FULL.
    car->get_link()->add(source.get(), LM_OVERRIDE, LT_ALL);
    source->play(tone.get());
    car->setPosition(-2, 0, 0);
    EXPECT_THAT(mix.listen(), Is(FULL / 2, 0));
}

TEST_F(PlaybackTest, VelocitiesGoOutWithTheTransform) {
    open();
    source->set_linVel({1, 2, 3});
    source->translate(1, 0, 0);
    context->getListener()->set_linVel({4, 5, 6});
    context->getListener()->translate(1, 0, 0);

    std::array<float, 3> velocity{};
    // The source is the first one of its context, hence the name 1.
    alGetSourcefv(1, AL_VELOCITY, velocity.data());
    EXPECT_THAT(velocity, ElementsAre(1, 2, 3));
    alGetListenerfv(AL_VELOCITY, velocity.data());
    EXPECT_THAT(velocity, ElementsAre(4, 5, 6));
}

TEST_F(PlaybackTest, PlaysEveryFormatAndLeavesStereoWhereItIs) {
    open();
    // The pointer to the sound ends with this statement, so the source has to play on without the
    // test holding it.
    source->play(makeTone(2).get());
    EXPECT_THAT(mix.listen(), Is(FULL, FULL));

    // 8-bit samples rest at 0x80.
    source->play(makeSound(1, 8, std::string(1000, '\xA0')).get());
    // 0xA0 is 32 steps above rest, and 32 * 256 = 8192. The level is constant, so its root mean
    // square is the same.
    EXPECT_THAT(mix.listen(), Is(0, 8192));
    source->play(makeSound(2, 8, "\xA0\x80\xA0\x80").get());
    EXPECT_THAT(mix.listen(), Is(8192, 0));
}

TEST_F(PlaybackTest, ASoundEndsUnlessItLoops) {
    open();
    source->set_loop(false);
    source->play(tone.get());
    EXPECT_THAT(mix.listen(), Is(0, 0));

    source->set_loop(true);
    source->resume();
    EXPECT_THAT(mix.listen(), Is(0, FULL));
}

TEST_F(PlaybackTest, ResumeGoesOnWherePauseLeftOff) {
    // The level rises for half a minute, so it tells how far the sound has got.
    std::string ramp;
    for (int16_t level = 0; level < 30000; ++level)
        ramp += littleEndian(level);
    open();
    source->play(makeSound(1, 16, ramp, 1000).get());
    double before = 0;
    // Each round hears about 140 ms more. A stopped mixer records a failure, which ends the loop.
    while (before < 500 && !HasFailure())
        before = mix.listen().right;

    source->pause();
    EXPECT_THAT(mix.listen(), Is(0, 0));
    source->resume();
    // A restart from the beginning would measure only about a hundred here, far below the 500
    // reached before the pause.
    EXPECT_GT(mix.listen().right, before);
}

TEST_F(PlaybackTest, RefusesWhatCannotBePlayedAndPlaysOn) {
    open();
    source->play(tone.get());
    EXPECT_FALSE(source->play(nullptr));
    EXPECT_TRUE(log.isEmpty());

    // 12 bytes are whole frames in the first three formats, so only the depth, the channels or the
    // rate is at fault. The last sound has 3 bytes where a frame takes 4.
    const std::string samples(12, 'x');
    for (const auto& sound : {makeSound(1, 24, samples), makeSound(6, 16, samples), makeSound(1, 16, samples, 0),
                              makeSound(2, 16, "odd")}) {
        log.clear();
        EXPECT_FALSE(source->play(sound.get()));
        EXPECT_THAT(log.lines(), ElementsAre("WARNING - Could not create buffer from sound!"));
    }
    EXPECT_EQ(countBuffers(), 1);
    EXPECT_THAT(mix.listen(), Is(0, FULL));
}

TEST_F(PlaybackTest, SourcesRunOutAndComeBack) {
    open();
    std::vector<SharedPtr<OpenALSource>> sources;
    // The first source that OpenAL refuses writes to the log and so ends up last in the list.
    while (log.isEmpty() && sources.size() < 10000)
        sources.push_back(context->createSource());
    EXPECT_FALSE(sources.back()->play(tone.get()));
    EXPECT_THAT(log.lines(), ElementsAre("ERROR - Could not generate source!", "WARNING - Could not attach buffer!"));

    sources.clear();
    EXPECT_TRUE(context->createSource()->play(tone.get()));
}

TEST_F(PlaybackTest, ContextsOfADeviceShareBuffersButNotSources) {
    open();
    auto otherContext = device->createContext(nullptr);
    auto otherSource = otherContext->createSource();
    otherSource->play(tone.get());
    source->play(tone.get());
    EXPECT_EQ(countBuffers(), 1);

    // The two sources have the same name, each in its own context.
    otherSource->set_volume(0);
    // With this context current, dropping the other source must still delete name 1 in the other
    // context. Deleting it here would silence `source`.
    context->makeCurrent();
    otherSource.reset();
    otherContext.reset();
    EXPECT_THAT(mix.listen(), Is(0, FULL));

    // Gives the count a context on the same device. The buffer must go although `tone` and
    // `source` are still held.
    const auto third = device->createContext(nullptr);
    scene.reset();
    context.reset();
    third->makeCurrent();
    EXPECT_EQ(countBuffers(), 0);
}

TEST_F(PlaybackTest, ASoundIsUploadedOnceToEachDevice) {
    open();
    const auto otherContext = makeShared<OpenALDevice>()->createContext(nullptr);
    const auto otherSource = otherContext->createSource();
    // The second round comes back to each device after the other was used, and must find the
    // buffer it left there.
    for (int round = 0; round < 2; ++round) {
        for (const auto& player : {source, otherSource}) {
            EXPECT_TRUE(player->play(tone.get()));
            EXPECT_EQ(countBuffers(), 1);
        }
    }
}

TEST_F(PlaybackTest, TheSceneHoldsOnlyItsLatestContext) {
    open();
    const SharedPtr<OpenALListener> listener = context->getListener();
    context.reset();
    EXPECT_TRUE(source->play(tone.get()));

    // The new context takes the old one's place in the scene, which was the old one's last owner.
    const auto successor = device->createContext(scene.get())->createSource();
    successor->set_loop(true);
    successor->setPosition(-1, 0, 0);
    EXPECT_TRUE(successor->play(tone.get()));

    EXPECT_FALSE(source->play(tone.get()));
    EXPECT_EQ(source->get_volume(), 0);
    source->stop();
    // If this still reached OpenAL, the successor would be 51 units away instead of 1.
    listener->setPosition(50, 0, 0);
    EXPECT_THAT(mix.listen(), Is(FULL, 0));
}

TEST_F(PlaybackTest, EverythingMayBeDroppedInAnyOrder) {
    const std::function<void()> drops[] = {
        [&] { device.reset(); }, [&] { context.reset(); }, [&] { scene.reset(); },
        [&] { source.reset(); }, [&] { tone.reset(); },
    };
    // Must start sorted: `next_permutation` then goes through all 120 orders and returns false
    // after the last.
    std::array order{0, 1, 2, 3, 4};
    do {
        open();
        tone = makeTone();
        scene->add(source.get());
        ASSERT_TRUE(source->play(tone.get()));
        const WeakPtr<OpenALDevice> watcher = device;
        for (const int index : order) {
            drops[index]();
            if (source)
                source->translate(1, 0, 0);
        }
        EXPECT_TRUE(watcher.expired());
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(PlaybackTest, WithoutADeviceItSaysSoAndGoesOn) {
    mix.unplug();
    open();
    // Each step fails because the one before did, but still hands out an object that can be
    // called.
    EXPECT_THAT(log.errors(),
                ElementsAre(StartsWith("Could not create OpenAL device! Error: "),
                            "Unable to create OpenAL context! Error: " + std::to_string(ALC_INVALID_DEVICE),
                            "Could not generate source!"));
    EXPECT_FALSE(context->makeCurrent());
    context->getListener()->setPosition(1, 2, 3);
    EXPECT_FALSE(source->play(tone.get()));
    EXPECT_EQ(source->get_volume(), 0);
}

} // namespace
} // namespace Zorvik::Test

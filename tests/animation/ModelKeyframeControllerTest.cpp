/*
 * Pins down how a controller turns elapsed time into a pair of frames to blend, and how often it
 * reports the end of a clip. The fixture makes clips whose length holds one step more than their
 * frames span, and counts ends over many small advances. The tests go from single poses in a
 * table, through whole loops in both directions, to clips with no frames or no length.
 */
#include "animation/ModelKeyframeController.h"

#include "support/Rigs.h"

#include <gtest/gtest.h>

namespace Zorvik::Test {
namespace {

class ModelKeyframeControllerTest : public testing::Test {
protected:
    /// The length counts a step for the last frame too.
    static SharedPtr<ModelAnimation> makePaddedWalk(uint32_t frameCount, float frameRate) {
        auto clip = makeWalk(frameCount, frameRate);
        clip->totaltime = float(frameCount) * clip->timestep;
        return clip;
    }

    // hasEnded() speaks for the latest advance alone, so it is asked after each step.
    int endsWithin(Animation& clip, float speed, float dt, int steps) {
        ModelKeyframeController controller(skeleton, clip, true, speed);
        int ends = 0;
        for (int i = 0; i < steps; ++i) {
            controller.advance(dt);
            ends += controller.hasEnded();
        }
        return ends;
    }

    Skeleton skeleton{makeChainModel(1)->bindPoses.span(), nullptr};
};

TEST_F(ModelKeyframeControllerTest, FindsTheFramesToBlend) {
    // Frames are 0.25 s apart here. Forwards, 0.6 s is 2.4 frames: frame 2 blended 0.4 of the way
    // to 3. Adding 0.2 s gives 3.2, past frame 3, so that step shows the border, all of frame 0,
    // and reports the end; the 0.2 left over is kept and becomes 0.4 after another 0.05 s.
    // Backwards, 0.4 s is 1.6 frames down from frame 3, or 1.4, written as frame 2 with 0.6 of
    // frame 1.
    const struct {
        bool loop;
        float speed;
        std::initializer_list<float> steps;
        uint32_t frame, nextFrame;
        float fraction;
        bool ended;
    } cases[] = {
        {true, 1, {0.6f}, 2, 3, 0.4f, false},
        {true, 1, {0.6f, 0.2f}, 3, 0, 1, true},
        {true, 1, {0.6f, 0.2f, 0.05f}, 0, 1, 0.4f, false},
        {false, 1, {0.6f, 0.2f}, 3, 3, 1, true},
        {true, -1, {0.4f}, 2, 1, 0.6f, true},
        {true, -1, {0.4f, 0.4f}, 0, 3, 0, true},
        {true, -1, {0.4f, 0.4f, 0.1f}, 3, 2, 0.6f, false},
        {false, -1, {0.4f}, 0, 0, 0.6f, true},
        {false, 0, {0.4f}, 0, 1, 0, false},
        {true, 1, {2.3f}, 1, 2, 0.2f, true},
    };
    const auto clip = makePaddedWalk(4, 4);
    for (const auto& expected : cases) {
        SCOPED_TRACE(&expected - cases);
        ModelKeyframeController controller(skeleton, *clip, expected.loop, expected.speed);
        for (const float dt : expected.steps)
            controller.advance(dt);
        EXPECT_EQ(controller.getFrame(), expected.frame);
        EXPECT_EQ(controller.getNextFrame(), expected.nextFrame);
        EXPECT_NEAR(controller.getFraction(), expected.fraction, 1e-5f);
        EXPECT_EQ(controller.hasEnded(), expected.ended);
    }
}

TEST_F(ModelKeyframeControllerTest, EndsOnceInEachLoop) {
    for (const uint32_t frames : {2, 3, 31})
        for (const float rate : {24.0f, 30.0f, 60.0f})
            for (const float framesPerStep : {0.13f, 0.5f, 0.9f}) {
                SCOPED_TRACE(testing::Message() << frames << " frames at " << rate << " by " << framesPerStep);
                // A loop runs from the first frame to the last, whichever way its length is counted.
                const int steps = int(10.5f * float(frames - 1) / framesPerStep);
                for (const auto& clip : {makeWalk(frames, rate), makePaddedWalk(frames, rate)}) {
                    // Worked out again from the whole steps, since cutting them down can lose a
                    // loop: 2 frames at 0.9 give int(11.67) = 11 steps, which cover 9.9 loops, so
                    // 9 ends and not 10.
                    const int loops = int(float(steps) * framesPerStep / float(frames - 1));
                    EXPECT_EQ(endsWithin(*clip, 1, framesPerStep / rate, steps), loops);
                    // Backwards, the very first step passes the start.
                    EXPECT_EQ(endsWithin(*clip, -1, framesPerStep / rate, steps), loops + 1);
                }
            }
}

TEST_F(ModelKeyframeControllerTest, PlaysBackwardsSteadilyWhateverPartOfAStepFollowsTheLastFrame) {
    // Five frames a quarter of a second apart, and a length that holds 0, 0.1, 0.4, 0.6 and 0.9 of a step more.
    constexpr float DT = 0.01f;
    constexpr float STEP_IN_FRAMES = DT / 0.25f;
    for (const float beyond : {0.0f, 0.1f, 0.4f, 0.6f, 0.9f}) {
        SCOPED_TRACE(beyond);
        const auto clip = makeWalk(5, 4);
        clip->totaltime = (4 + beyond) * clip->timestep;
        ModelKeyframeController controller(skeleton, *clip, true, -1);
        // The first step has to report an end, so this start value is never compared.
        float last = 0;
        int loops = 0;
        for (int i = 0; i < 300; ++i) {
            controller.advance(DT);
            // Frame 0 must never be blended with the last frame here, even when the length leaves
            // room after it.
            ASSERT_EQ(controller.getNextFrame() + 1, controller.getFrame()) << "step " << i;
            const float pose = float(controller.getFrame()) - controller.getFraction();
            // Down by one step's worth of frames, or round to the last frame again as a loop starts.
            if (controller.hasEnded()) {
                ++loops;
                EXPECT_GE(pose, 4 - STEP_IN_FRAMES - 1e-4f) << "step " << i;
            } else {
                EXPECT_NEAR(last - pose, STEP_IN_FRAMES, 1e-4f) << "step " << i;
            }
            last = pose;
        }
        EXPECT_GE(loops, 3);
    }
}

TEST_F(ModelKeyframeControllerTest, SurvivesClipsWithoutFramesOrLength) {
    const auto empty = makeShared<ModelAnimation>("empty", "empty", 0);
    EXPECT_EQ(endsWithin(*empty, 1, 0.25f, 8), 0);
    empty->timestep = 0.1f;
    empty->totaltime = 1;
    // Length alone makes the loops: 8 steps of 0.25 s are 2 s, or two loops of 1 s.
    EXPECT_EQ(endsWithin(*empty, 1, 0.25f, 8), 2);
    EXPECT_EQ(endsWithin(*empty, INF_ZFLOAT, 0.25f, 8), 0);
}

} // namespace
} // namespace Zorvik::Test

/*
 * Plays clips on small bone chains and compares where the object and its bones end up with places
 * worked out by hand. The fixture puts a fresh object and its animator into a scene, and step()
 * drives them through the scene's update; a few tests call update() and apply() themselves to
 * choose how far between two steps the pose is shown. A handler counts ended clips, and the
 * captured log tells why a clip was refused. The slide moves the object 4 units in its one second,
 * and a walk moves the root bone one unit per frame.
 */
#include "animation/Animator.h"

#include "animation/ObjectAnimation.h"
#include "animation/SubAnimation.h"
#include "physics/World.h"
#include "scene/Scene.h"
#include "support/FunctionDelegate.h"
#include "support/LogCapture.h"
#include "support/MathMatchers.h"
#include "support/Rigs.h"

#include <gmock/gmock.h>

namespace Zorvik::Test {
namespace {

using testing::ElementsAre;

/// From x = 1 to x = 5 in one second.
SharedPtr<ObjectAnimation> makeSlide(float frameRate = 4) {
    auto slide = makeShared<ObjectAnimation>("slide", frameRate);
    slide->addPath(Vector3(1, 0, 0), Vector3(5, 0, 0), 1);
    // Without this call the clip moves nothing and logs a warning in every step, as
    // AnUnbuiltClipComplainsInEveryStep shows.
    slide->build(IM_LINEAR);
    return slide;
}

class AnimatorTest : public testing::Test {
protected:
    AnimatorTest() { restart(); }

    /// A new chain at x = 100, in the scene.
    void restart() {
        scene = makeShared<Scene>();
        object = makeChain(2);
        object->setPosition(100, 0, 0);
        // A plain pointer that has to be fetched again for each new object, since it does not keep
        // the animator alive.
        animator = object->get_animator();
        animator->animationEnded += callDelegate([this] { ++ends; });
        scene->add(object.get());
        // Comes last, so that nothing the old animator reports while it is being replaced is
        // counted for the new one.
        ends = 0;
    }

    // Takes seconds, while the scene counts in milliseconds: the default of 0.25 becomes an update
    // by 250.
    void step(float dt = 0.25f, int count = 1) {
        for (int i = 0; i < count; ++i)
            scene->update(dt * 1000);
    }

    [[nodiscard]] float x() const { return object->get_position().x; }
    // In world space: with the object at x = 100 and the root 1 unit from it, bone 0 gives 101.
    [[nodiscard]] Vector3 bonePosition(uint32_t index) const {
        return object->get_skeleton()->getBone(index)->get_position();
    }

    // Declared first, so it is built before the other members and destroyed after them.
    LogCapture log;
    int ends = 0;
    SharedPtr<Scene> scene;
    SharedPtr<Object> object;
    Animator* animator = nullptr;
};

// A walk needs rate + 1 frames to last one second, because n frames enclose n - 1 intervals: 25
// frames at 24 per second. Its root then covers rate units, while the slide covers 4 at any rate.
TEST_F(AnimatorTest, AClipTakesItsStatedTime) {
    for (const float rate : {24.0f, 30.0f, 60.0f})
        for (const float dt : {1 / 144.0f, 1 / 60.0f, 1 / 30.0f, 0.07f, 0.25f, 3.0f})
            for (const SharedPtr<Animation>& clip :
                 {SharedPtr<Animation>(makeSlide(rate)), SharedPtr<Animation>(makeWalk(uint32_t(rate) + 1, rate))}) {
                SCOPED_TRACE(testing::Message()
                             << std::string_view(clip->get_name()) << " at " << rate << " by " << dt);
                const bool movesObject = clip->getResourceType() == ResourceType::ObjectAnimation;
                restart();
                animator->play(clip.get(), false);
                int steps = 0;
                // The limit keeps a clip that never ends from hanging the test; the shortest step
                // needs only about 146 rounds.
                while (ends == 0 && steps < 1000) {
                    step(dt);
                    // Capped at 1 because the last pose has to hold during the extra step that
                    // reports the end, and when one step of 3 s overshoots the clip.
                    const float done = std::min(float(++steps) * dt, 1.0f);
                    if (movesObject)
                        ASSERT_NEAR(x(), 100 + 4 * done, 1e-3f);
                    else
                        ASSERT_NEAR(bonePosition(0).x, 101 + rate * done, 1e-3f);
                }
                // The end is reported one step after it was reached.
                EXPECT_GT(float(steps - 1) * dt, 0.999f);
                // With steps of 0.25 s the end is reached in step 4 and reported in step 5: 4 *
                // 0.25 is past 0.999 and 3 * 0.25 is below 1.001. The margins leave room for
                // rounding, which may cost one more step.
                EXPECT_LT(float(steps - 2) * dt, 1.001f);
                EXPECT_FALSE(animator->isPlaying());
            }
}

// A negative speed starts at the clip's end. After 0.1 s at speed -2 the slide stands at 0.8 s,
// which is 100 + 4 * 0.8 = 103.2.
TEST_F(AnimatorTest, ClipsPlayBackwards) {
    animator->play(makeSlide(30).get(), false, -2);
    step(0.1f);
    EXPECT_NEAR(x(), 103.2f, 1e-4f);
    // The first of these steps leaves 0.2 s, the second runs into the start and is held there, and
    // the third reports the end.
    step(0.3f, 3);
    EXPECT_NEAR(x(), 100, 1e-4f);
    EXPECT_EQ(ends, 1);

    animator->play(makeWalk(5, 4).get(), true, -1);
    // The clip's time goes 0.6, 0.2 and then, wrapped past the start, 0.8 s; the root is at 101 +
    // 4 times that.
    for (const float expected : {103.4f, 101.8f, 104.2f}) {
        step(0.4f);
        EXPECT_NEAR(bonePosition(0).x, expected, 1e-4f);
    }
}

// In RM_NONE the root carries the motion, in RM_DISABLED nobody does, and in the two driven types
// the object takes it over while the root rests at 1. RM_ANIMATIONDRIVEN goes on from where the
// object stood before the wrap, 4.6 + 0.8 = 5.4, whereas RM_ANIMATIONDRIVEN_LOOP returns to the
// clip's own place, 1 + 0.8 = 1.8.
TEST_F(AnimatorTest, RootMotionOfAModelClip) {
    // Four steps of 0.3 s take the root 1.2, 2.4, 3.6 and, in the next loop, 0.8 from its first place at x = 1.
    const struct {
        zRootMotionType type;
        float object[2]; ///< After three steps, and after four.
        float root[2];   ///< From the object.
    } cases[] = {
        {RM_NONE, {100, 100}, {4.6f, 1.8f}},
        {RM_DISABLED, {100, 100}, {1, 1}},
        {RM_ANIMATIONDRIVEN, {4.6f, 5.4f}, {1, 1}},
        {RM_ANIMATIONDRIVEN_LOOP, {4.6f, 1.8f}, {1, 1}},
    };
    const auto walk = makeWalk(5, 4);
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.type);
        restart();
        // Shows that scale stretches the bones' offsets but not the object's travel: driven, the
        // object is at 4.6 and bone 1 at 4.6 + 2 * 1 = 6.6.
        object->setScale(2);
        animator->play(walk.get());
        animator->setRootMotionType(walk.get(), expected.type);
        for (const int i : {0, 1}) {
            step(0.3f, i == 0 ? 3 : 1);
            EXPECT_NEAR(x(), expected.object[i], 1e-4f);
            EXPECT_VEC3_NEAR(bonePosition(1), {expected.object[i] + 2 * expected.root[i], 2, 0}, 1e-4f);
        }
    }
}

// A slide started without looping counts from the object's place, so three steps give 100 + 3.6.
// The last two cases differ only in how play() was called: started looping, the object is at the
// clip's own 1 + 3.6 from the first pass on; otherwise it goes there only after the wrap, at 1.8.
TEST_F(AnimatorTest, RootMotionOfAnObjectClip) {
    const struct {
        bool startsLooping;
        zRootMotionType type;
        float object[2];
    } cases[] = {
        {false, RM_NONE, {103.6f, 100.8f}},
        {false, RM_DISABLED, {100, 100}},
        {false, RM_ANIMATIONDRIVEN, {103.6f, 104.4f}},
        {false, RM_ANIMATIONDRIVEN_LOOP, {103.6f, 1.8f}},
        {true, RM_ANIMATIONDRIVEN_LOOP, {4.6f, 1.8f}},
    };
    const auto slide = makeSlide();
    // Has to be a reference, as the trace works out the case's index from its address.
    for (const auto& expected : cases) {
        SCOPED_TRACE(&expected - cases);
        restart();
        animator->play(slide.get(), expected.startsLooping);
        // Makes every case wrap in the fourth step, whatever play() was told.
        animator->loop(slide.get(), true);
        animator->setRootMotionType(slide.get(), expected.type);
        step(0.3f, 3);
        EXPECT_NEAR(x(), expected.object[0], 1e-4f);
        step(0.3f);
        EXPECT_NEAR(x(), expected.object[1], 1e-4f);
    }
}

TEST_F(AnimatorTest, RootMotionSetsTheVelocitiesAndKeepsTheScale) {
    const auto clip = makeShared<ObjectAnimation>("both");
    clip->addFrame(Vector3::ZERO, Quaternion());
    clip->addFrame(Vector3(4, 0, 0), aboutZ(0.4f));
    clip->build(IM_LINEAR);
    object->setScale(2);
    animator->play(clip.get(), false);

    // Called by hand to show a pose half way through a step: 0.25 s is worth 1 unit and 0.1 rad,
    // and half of that is written. The velocities are those of the whole motion, 4 units and 0.4
    // rad per second.
    animator->update(0.25f);
    animator->apply(0.5f);
    EXPECT_TRANSFORM_NEAR(object->get_xForm(), {aboutZ(0.05f), {100.5f, 0, 0}, {2, 2, 2}}, 1e-4f);
    EXPECT_VEC3_NEAR(object->get_linVel(), {4, 0, 0}, 1e-3f);
    EXPECT_VEC3_NEAR(object->get_angVel(), {0, 0, 0.4f}, 1e-3f);

    // Three steps finish the second that was begun above, and the fourth ends the clip, which must
    // bring the object to rest.
    step(0.25f, 4);
    EXPECT_TRANSFORM_NEAR(object->get_xForm(), {aboutZ(0.4f), {104, 0, 0}, {2, 2, 2}}, 1e-4f);
    EXPECT_VEC3_NEAR(object->get_linVel(), {});
    EXPECT_VEC3_NEAR(object->get_angVel(), {});
}

// The heights 2 and 6 average to 4. The rotation is not mixed: the quarter turn of the later clip
// swings bone 1 from +Y to -X, from (100, 1) to (99, 0).
TEST_F(AnimatorTest, TwoClipsAverageThePositionsAndTakeTheLaterRotation) {
    const auto still = [](float height, float angle) {
        return makeClip(2, 1, 1, [=](uint32_t, uint32_t) { return Transform(aboutZ(angle), {0, 0, height}); });
    };
    const auto low = still(2, 0);
    animator->play(low.get());
    // The test keeps no pointer to this clip, so the animator has to hold it while it plays.
    animator->play(still(6, PI / 2).get());
    step();
    EXPECT_VEC3_NEAR(bonePosition(1), {99, 0, 4});

    animator->pause(low.get());
    step();
    EXPECT_VEC3_NEAR(bonePosition(1), {99, 0, 6});
    // Resuming makes this clip the later one, so its zero rotation now wins and bone 1 is back at
    // (100, 1).
    animator->resume(low.get());
    step();
    EXPECT_VEC3_NEAR(bonePosition(1), {100, 1, 4});
}

TEST_F(AnimatorTest, PausingKeepsTheTime) {
    const auto slide = makeSlide();
    animator->play(slide.get(), false);
    step();
    animator->pauseAll();
    step(0.25f, 3);
    EXPECT_NEAR(x(), 101, 1e-4f);
    animator->resumeAll();
    // A step of no time must not move anything; the next one then adds just its own unit.
    step(0);
    step();
    EXPECT_NEAR(x(), 102, 1e-4f);

    animator->pause(slide.get());
    // Playing a paused clip again carries on from its time with the new speed: 0.25 s at half
    // speed adds 0.5 to 102, where a restart would begin anew.
    animator->play(slide.get(), false, 0.5f);
    step();
    EXPECT_NEAR(x(), 102.5f, 1e-4f);
    animator->pause(slide.get());
    animator->stop(slide.get());
    // A paused clip still reports its end when stopped, but a second stop finds nothing to end, so
    // the count stays at 1.
    animator->stop(slide.get());
    EXPECT_EQ(ends, 1);
}

TEST_F(AnimatorTest, TheLastPoseIsWrittenWhenAClipEndsBetweenTwoFrames) {
    for (const int stepsInFrame : {1, 2}) {
        // Without handlers there is no report that would make the animator look again.
        object = makeChain(1);
        animator = object->get_animator();
        animator->play(makeSlide().get(), false);
        animator->play(makeWalk(5, 4).get(), false);
        // The first update reaches the end and the second finds the clips over. The final apply()
        // still has to write the last pose although nothing plays any more: the object at 4, and
        // the root 1 + 4 further on at 9.
        for (int i = 1; i <= 2; ++i) {
            animator->update(1);
            if (i % stepsInFrame == 0)
                animator->apply(0.5f);
        }
        EXPECT_NEAR(x(), 4, 1e-4f);
        EXPECT_NEAR(bonePosition(0).x, 9, 1e-4f);
    }
}

// Half a second takes the slide to 102 and the part of the walk to frame 3, 4 units from the
// object, hence 106.
TEST_F(AnimatorTest, AClipMayShrinkOrLoseItsSourceWhileItPlays) {
    const auto slide = makeSlide();
    auto walk = makeWalk(5, 4);
    animator->play(slide.get(), false);
    animator->play(new SubAnimation(*walk, 1, 4));
    step(0.25f, 2);
    EXPECT_NEAR(bonePosition(0).x, 106, 1e-4f);

    walk.reset();
    // Later frames move up when one is removed, so index 2 is taken out until only x = 1 and x = 2
    // remain.
    while (slide->get_totalframes() > 2)
        slide->removeFrame(2);
    slide->build(IM_LINEAR);
    // The slide's time now lies behind its new end, so it is held at the last frame, 100 + 1. The
    // root keeps the 4 units it had when walk was let go, giving 105.
    step();
    EXPECT_NEAR(x(), 101, 1e-4f);
    EXPECT_NEAR(bonePosition(0).x, 105, 1e-4f);
}

TEST_F(AnimatorTest, SaysWhyItPlaysNothing) {
    const auto walk = makeWalk(2, 1);
    const auto slide = makeSlide();
    animator->play("walk");
    object->get_model()->animations["walk"] = walk;
    // Names are matched by case, so "walk" in the map does not answer to "Walk".
    animator->play("Walk");
    animator->play(static_cast<Animation*>(nullptr));
    animator->play(makeShared<SubAnimation>(*slide, 0, 1).get());

    // Keeps the animator alive when bare, its last object, is destroyed below; otherwise the final
    // play() would go through a dangling pointer.
    const SharedPtr<Animator> kept = animator;
    auto bare = makeShared<Object>();
    bare->set_animator(animator);
    animator->play("walk");
    animator->play(walk.get());
    bare.reset();
    animator->play(slide.get());
    EXPECT_FALSE(animator->isPlaying());
    EXPECT_THAT(log.warnings(), ElementsAre("Animator: The model on this object doesn't have any animations :(",
                                            "Animator: Animation named Walk not found on model chain",
                                            "Animator: Can't play a null animation!",
                                            "Animator: Can't play a SubAnimation of an ObjectAnimation!",
                                            "Animator: Object doesn't have a model to get animations from!",
                                            "Animator: Can't play a model animation on an object without a skeleton!",
                                            "Animator: Object has been destroyed. No animations left to play."));
}

TEST_F(AnimatorTest, AnUnbuiltClipComplainsInEveryStep) {
    const auto unbuilt = makeShared<ObjectAnimation>("raw");
    unbuilt->addPath(Vector3::ZERO, Vector3::ONE, 1);
    animator->play(unbuilt.get(), false);
    // Each step is as long as the whole path, so the clip would have ended if its time had run.
    step(1, 3);
    EXPECT_EQ(log.count("WARNING - Unbuild ObjectAnimation with name: \"raw\" call build() on the animation."), 3);
    EXPECT_EQ(x(), 100);
    EXPECT_EQ(ends, 0);
}

TEST_F(AnimatorTest, RunsOnceInAFrameHoweverItGotIntoTheScene) {
    object->get_model()->animations["slide"] = makeSlide();
    animator->play("slide", false);
    scene->clear();
    scene->add(object.get());
    // Setting the same animator again is refused and must not register it a second time: two runs
    // in one frame would give 102 here.
    object->set_animator(animator);
    EXPECT_THAT(log.errors(), ElementsAre("Already have an animator!"));
    step();
    EXPECT_NEAR(x(), 101, 1e-4f);

    scene->clear();
    // The old scene is kept alive so that it can still be updated. It no longer holds the object,
    // so its 250 ms must not count.
    const SharedPtr<Scene> former = std::exchange(scene, makeShared<Scene>());
    scene->add(object.get());
    former->update(250);
    step();
    EXPECT_NEAR(x(), 102, 1e-4f);

    scene->remove(object.get());
    step();
    EXPECT_NEAR(x(), 102, 1e-4f);
}

TEST_F(AnimatorTest, MovesToAnotherObjectWithoutItsClips) {
    animator->play(makeSlide().get(), false);
    step();
    const auto other = makeChain(1);
    other->set_animator(animator);
    EXPECT_EQ(object->get_animator(), nullptr);
    EXPECT_FALSE(animator->isPlaying());
    EXPECT_VEC3_NEAR(object->get_linVel(), {});

    scene->add(other.get());
    animator->play(makeSlide().get(), false);
    // A place that an animator still writing to its former object would overwrite.
    object->setPosition(50, 0, 0);
    step();
    EXPECT_NEAR(other->get_position().x, 1, 1e-4f);
    EXPECT_EQ(x(), 50);
}

TEST_F(AnimatorTest, HandlersMayTearEverythingDown) {
    // These capture only the fixture, so each call works on what restart() made last. The last one
    // moves object into a temporary, which drops the fixture's hold as soon as the removal is done
    // and leaves object null.
    const std::function<void()> upsets[] = {
        [this] { animator->stopAll(); },
        [this] { animator->pauseAll(); },
        [this] { object->set_animator(nullptr); },
        [this] { object->set_animator(new Animator); },
        [this] { makeChain(1)->set_animator(animator); },
        [this] { scene->remove(SharedPtr(std::move(object)).get()); },
    };
    for (const auto& upset : upsets)
        for (Event Animator::*event : {&Animator::frameEnded, &Animator::animationEnded})
            for (const bool byStopping : {false, true}) {
                restart();
                const auto bystander = makeChain(1);
                bystander->get_animator()->play(makeSlide().get(), false);
                // Taken out and added again so that the bystander comes first in the scene.
                scene->remove(object.get());
                scene->add(bystander.get());
                scene->add(object.get());
                // Each lasts an eighth of a second, so all three are due together and the upset
                // strikes while others are still to be handled.
                for (int i = 0; i < 3; ++i)
                    animator->play(makeWalk(2, 8).get(), false);

                int calls = 0;
                // Only the first call upsets: stopping clips reports their ends too, which would
                // otherwise bring the handler back into itself.
                animator->*event += callDelegate([&] {
                    if (++calls == 1)
                        upset();
                });
                if (byStopping && event == &Animator::animationEnded)
                    animator->stopAll();
                step(0.25f, 3);
                EXPECT_GE(calls, 1);
                // The removal gave the scene a world, so objects are shown one of its steps behind.
                EXPECT_NEAR(bystander->get_position().x, 4 * (0.75f - World::STEP), 1e-4f);
                // The handler refers to calls, a local of this round, so the animator is replaced
                // while calls still exists.
                restart();
            }
}

} // namespace
} // namespace Zorvik::Test

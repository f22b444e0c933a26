/*
 * Tests clips, and the views cut out of them, against results worked out by hand. The helpers keep
 * the arithmetic on one axis: `alongX` makes keyframes that differ in x only, and `sampled`
 * evaluates a single curve. Rotations turn about Z alone, so that their angles simply add up.
 * Where errors are expected, a `LogCapture` collects them for comparison.
 */
#include "animation/ObjectAnimation.h"
#include "animation/SubAnimation.h"
#include "support/LogCapture.h"
#include "support/MathMatchers.h"
#include "support/Rigs.h"

#include <gmock/gmock.h>

namespace Zorvik::Test {
namespace {

using testing::ElementsAre;

SharedPtr<ObjectAnimation> alongX(std::initializer_list<float> keys) {
    auto animation = makeShared<ObjectAnimation>("path", 10.0f);
    for (const float x : keys)
        animation->addFrame(Vector3(x, 0, 0));
    return animation;
}

Transform sampled(const ObjectAnimation& animation, uint32_t curve, float t) {
    Transform result;
    animation.getCurves()[curve].sample(t, result);
    return result;
}

TEST(SubAnimationTest, ViewsAClampedRange) {
    const auto source = makeWalk(30, 10);
    // Bounds in the wrong order are swapped and both ends count: 10 to 20 makes 11 frames, or 1.1
    // s at 10 per second. A view of a view adds the offsets, so its frame 0 is 10 + 2 = 12 of the
    // source.
    const auto swapped = makeShared<SubAnimation>(*source, 20, 10);
    EXPECT_EQ(swapped->get_totalframes(), 11u);
    EXPECT_EQ(swapped->get_name(), "clip:10-20");
    EXPECT_EQ(swapped->getName(), "clip:10-20");
    EXPECT_FLOAT_EQ(swapped->totaltime, 1.1f);
    EXPECT_EQ(makeShared<SubAnimation>(*source, 5, 1000)->get_name(), "clip:5-29");
    EXPECT_EQ(makeShared<SubAnimation>(*swapped, 2, 5)->getFrame(0), source->getFrame(12));
}

TEST(SubAnimationTest, HasNoFramesWithoutItsSource) {
    LogCapture log;
    auto source = makeWalk(3, 10);
    const auto view = makeShared<SubAnimation>(*source, 1, 2);
    EXPECT_EQ(view->getFrame(2), nullptr);
    EXPECT_THAT(log.errors(), ElementsAre("Array index out of range!"));

    // This drops the last reference to the walk, which the view doesn't keep alive.
    source = makeShared<ModelAnimation>("empty", "empty", 0);
    EXPECT_EQ(view->getFrame(0), nullptr);
    EXPECT_EQ(makeShared<SubAnimation>(*source, 0, 5)->get_totalframes(), 0u);
}

// With control points, a full curve takes four keyframes, and the next one starts where it ended.
// So 0, 64, 128, 64, 0, 0, 64 gives (27 * 64 + 9 * 128 + 64) / 64 = 46 and then, from 64, 0, 0,
// 64, (27 * 64 + 64) / 64 = 28. A shorter rest lowers the degree: 64, 16, 0 is quadratic with (9 *
// 64 + 6 * 16) / 16 = 42, and 64, 0 is a line with 48.
TEST(ObjectAnimationTest, EachMethodGivesTheWorkedOutPositions) {
    const struct {
        zInterpolationMethod method;
        std::initializer_list<float> keys;
        std::vector<float> quarterWay; ///< On each curve.
    } cases[] = {
        {IM_LINEAR, {0, 8, 4}, {2, 7}},
        {IM_CURVED, {5}, {5}},
        // At t = 1/4 the cubic weights are 27, 27, 9 and 1 sixty-fourths; the quadratic ones 9, 6 and 1 sixteenths.
        {IM_CURVED_CONTROL, {0, 64}, {28}},
        {IM_CURVED_CONTROL, {0, 16, 32}, {8}},
        {IM_CURVED_CONTROL, {0, 64, 128, 64}, {46}},
        {IM_CURVED_CONTROL, {0, 64, 128, 64, 0}, {46, 48}},
        {IM_CURVED_CONTROL, {0, 64, 128, 64, 16, 0}, {46, 42}},
        {IM_CURVED_CONTROL, {0, 64, 128, 64, 0, 0, 64}, {46, 28}},
        {IM_CURVED, {100, 101}, {100.25f}},
        // The natural spline through 0, 1, 0 is 1.5 t - 0.5 t³ and its mirror image.
        {IM_CURVED, {0, 128, 0}, {47, 117}},
        // The one through 0, 1, 1, 0 has the second derivative -1.2 at both inner knots.
        {IM_CURVED, {0, 320, 320, 0}, {95, 356, 261}},
    };
    for (const auto& [method, keys, quarterWay] : cases) {
        SCOPED_TRACE(testing::Message() << "method " << method << ", " << keys.size() << " keyframes");
        const auto animation = alongX(keys);
        ASSERT_TRUE(animation->build(method));
        EXPECT_EQ(animation->interpolationmethod, method);
        ASSERT_EQ(animation->getCurves().count(), quarterWay.size());
        for (uint32_t i = 0; i < quarterWay.size(); ++i)
            EXPECT_VEC3_NEAR(sampled(*animation, i, 0.25f).get_position(), {quarterWay[i], 0, 0}, 1e-3f);
    }
}

TEST(ObjectAnimationTest, CurvesTurnByTheWorkedOutAngles) {
    const struct {
        zInterpolationMethod method;
        std::initializer_list<float> angles;
        float halfWay;
    } cases[] = {
        {IM_LINEAR, {0, 1}, 0.5f},
        {IM_CURVED_CONTROL, {0, 1, 0}, 0.5f},
        {IM_CURVED_CONTROL, {0, 1, 2, 1}, 1.0f},
        // The controls are the chained rotations 0.2 + 0.6 and 0.6 + 0.8.
        {IM_CURVED, {0.2f, 0.6f}, 0.75f},
    };
    // The ends and the controls are each blended halfway, and then those two results are. Angles
    // 0, 1, 2, 1 give 0.5 and 1.5, hence 1, where the cubic weights would give 1.25. Controls of
    // 0.8 and 1.4 between 0.2 and 0.6 give 1.1 and 0.4, hence 0.75.
    for (const auto& [method, angles, halfWay] : cases) {
        const auto animation = makeShared<ObjectAnimation>("turn");
        for (const float angle : angles)
            animation->addFrame(aboutZ(angle));
        animation->build(method);

        // The keyframes hold only rotations, so the position that was there before has to survive.
        Transform result = at(1, 2, 3);
        animation->getCurves()[0].sample(0.5f, result);
        EXPECT_TRANSFORM_NEAR(result, {aboutZ(halfWay), {1, 2, 3}}) << "method " << method;
    }
}

TEST(ObjectAnimationTest, AFailedBuildSaysSo) {
    LogCapture log;
    const auto animation = alongX({0, 1});
    animation->build(IM_LINEAR);
    EXPECT_FALSE(animation->build(zInterpolationMethod(7)));
    EXPECT_TRUE(animation->getCurves().isEmpty());
    EXPECT_EQ(animation->getFrame(2), nullptr);
    EXPECT_THAT(log.errors(), ElementsAre("Unknown object animation interpolation method!", "Map index out of range!"));

    // Without keyframes a build fails too, but the curve from the last good one stays.
    animation->build(IM_LINEAR);
    animation->removeFrame(0);
    animation->removeFrame(0);
    EXPECT_FALSE(animation->build(IM_LINEAR));
    EXPECT_EQ(animation->getCurves().count(), 1u);
    EXPECT_EQ(animation->totaltime, 0.0f);
}

TEST(ObjectAnimationTest, RemovingAFrameKeepsTheOrder) {
    const auto animation = alongX({0, 1, 2, 3});
    // There is no frame 4, so nothing happens. Removing frame 0 then moves the others down, and
    // the new frame gets index 3.
    animation->removeFrame(4);
    animation->removeFrame(0);
    EXPECT_EQ(animation->addFrame(Vector3(4, 0, 0)), 3u);
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(animation->getFrame(i)->transform.get_position().x, float(i + 1));
}

TEST(ObjectAnimationTest, APathTakesItsTimeAndEndsOnItsTarget) {
    for (const uint32_t rate : {10, 24, 30, 60}) {
        const auto way = makeShared<ObjectAnimation>("way", float(rate));
        way->addPath(Vector3(2, 0, 0), Vector3(12, 0, 0), 1);
        // One second at 10 per second has 10 steps and so 11 frames. The rates are even, so `rate
        // / 2` is exactly halfway: 2 + 10 / 2 = 7.
        ASSERT_EQ(way->get_totalframes(), rate + 1);
        EXPECT_FLOAT_EQ(way->totaltime, 1);
        EXPECT_VEC3_NEAR(way->getFrame(rate / 2)->transform.get_position(), {7, 0, 0});
        EXPECT_VEC3_NEAR(way->getFrame(rate)->transform.get_position(), {12, 0, 0});

        const auto turn = makeShared<ObjectAnimation>("turn", float(rate));
        turn->addPath(Quaternion(), aboutZ(PI / 2), 1);
        ASSERT_EQ(turn->get_totalframes(), rate + 1);
        EXPECT_QUAT_NEAR(turn->getFrame(1)->transform.get_quaternion(), aboutZ(PI / 2 / float(rate)));
        EXPECT_QUAT_NEAR(turn->getFrame(rate)->transform.get_quaternion(), aboutZ(PI / 2));
    }
}

TEST(ObjectAnimationTest, DegeneratePathsStayFinite) {
    LogCapture log;
    const struct {
        float rate;
        float seconds;
        uint32_t frames;
    } cases[] = {{10, 0, 0}, {10, -1, 1}, {10, 0.001f, 2}, {0, 1, 2}, {10, 0.3f, 4}, {10, INF_ZFLOAT, 0}};
    // Both ends are the same rotation, where a slerp that divides by the sine of the angle would
    // yield NaN. Even 0.001 s takes one step and so two frames, while an endless path is refused
    // with an error and adds none.
    for (const auto& [rate, seconds, frames] : cases) {
        const auto animation = makeShared<ObjectAnimation>("still", rate);
        animation->addPath(aboutZ(1), aboutZ(1), seconds);
        ASSERT_EQ(animation->get_totalframes(), frames) << seconds << " s at " << rate;
        for (uint32_t i = 0; i < frames; ++i)
            EXPECT_QUAT_NEAR(animation->getFrame(i)->transform.get_quaternion(), aboutZ(1));
    }
    EXPECT_THAT(log.errors(), ElementsAre("ObjectAnimation: The path has too many frames!"));
}

} // namespace
} // namespace Zorvik::Test

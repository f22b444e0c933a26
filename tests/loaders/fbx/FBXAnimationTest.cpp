#include "FBXFixture.h"
#include "animation/ModelAnimation.h"

#include <bit>

namespace Zorvik::Test {
namespace {

using Curve = FBXFile::Curve;

class FBXAnimationTest : public FBXFixture {
protected:
    ModelAnimation& animation(const char* name = "Walk") {
        return dynamic_cast<ModelAnimation&>(**loaded->animations.get(name));
    }

    const Transform& key(uint32_t frame, uint32_t bone = 0) {
        if (const Transform* transform = animation().getFrame(frame)->find(bone))
            return *transform;
        throw std::runtime_error("The frame has no key for the bone");
    }
};

TEST_F(FBXAnimationTest, SamplesEachStackAt30FramesASecond) {
    file.setSettings({{"TimeMode", {11}}});
    const auto hip = file.bone("Hip");
    file.bone("Still", hip);
    const auto knee =
        file.bone("Knee", hip, {{"Lcl Translation", {0, 40, 0}}, {"PreRotation", {0, 0, 90}}, {"RotationActive", {1}}});
    const auto layer = file.layer(file.stack("Walk", 1, 3));
    file.animate(layer, hip, "Lcl Translation", 'Y', {{0, 4}, {0, 400}});
    file.animate(layer, knee, "Lcl Rotation", 'X', {{1, 3}, {0, 360}});
    file.stack("Empty", 0, 0);
    model();

    EXPECT_EQ(animation().getName(), "a.fbx:Walk");
    EXPECT_EQ(animation().get_totalframes(), 61u);
    EXPECT_EQ(animation().totaltime, 2.0f);
    EXPECT_EQ(animation().timestep, 1.0f / 30.0f);
    EXPECT_EQ(animation("Empty").get_totalframes(), 1u);
    EXPECT_FALSE(animation().getFrame(0)->find(1));
    // The root bone's keys carry the conversion to metres and Z-up.
    const Quaternion quarterAboutX(Vector3::UNIT_X, PI / 2);
    EXPECT_TRANSFORM_NEAR(key(60), Transform(quarterAboutX, {0, 0, 3}, Vector3::ONE * 0.01f));
    EXPECT_TRANSFORM_NEAR(key(15, 2), Transform(Quaternion(Vector3::UNIT_Z, PI / 2) * quarterAboutX, {0, 40, 0}));
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(FBXAnimationTest, InterpolatesBetweenKeys) {
    constexpr int32_t NEXT = 0x100, BOTH_WEIGHTED = 0x3000000, TENSION = 0x208;
    const float fullWeights = std::bit_cast<float>(10000u << 16 | 10000u);
    // From 0 to 8 in two seconds, seen after half a second.
    const std::tuple<int32_t, std::vector<float>, float> cases[] = {
        {Curve::CONSTANT, {}, 0.0f},
        {Curve::CONSTANT | NEXT, {}, 8.0f},
        {Curve::LINEAR, {}, 2.0f},
        {Curve::CUBIC, {0, 0, 0, 0}, 1.25f},
        {Curve::CUBIC, {0, 12, 0, 0}, 0.125f},
        {Curve::CUBIC, {12, 0, 0, 0}, 4.625f},
        // Time is 1/2 + 4 (t - 1/2)^3, so t = 0.10315, and the value is 8 t^2 (3 - 2 t).
        {Curve::CUBIC | BOTH_WEIGHTED, {0, 0, fullWeights, 0}, 0.2378f},
        {TENSION, {0, 0, 0, 0}, 2.0f},
    };
    for (const auto& [flags, data, expected] : cases) {
        file = {};
        file.animate(file.layer(file.stack("Walk", -1, 3)), file.bone("Hip"), "Lcl Translation", 'X',
                     {{0, 2}, {0, 8}, flags, data});
        model();
        EXPECT_NEAR(key(45).get_position().x, expected, 1e-3f) << flags;
        EXPECT_EQ(key(0).get_position().x, 0.0f);
        EXPECT_EQ(key(120).get_position().x, 8.0f);
    }
}

TEST_F(FBXAnimationTest, TextFilesHoldSlopesAsNumbersOrAsBits) {
    file.animate(file.layer(file.stack("Walk", 0, 2)), file.bone("Hip"), "Lcl Translation", 'X',
                 {{0, 2}, {0, 8}, Curve::CUBIC, {12, 0, 0, 0}});
    std::string text = file.text();
    for (const char* slope : {"12", "1094713344"}) {
        loaded = load(text.replace(text.find("12,0,0,0"), 2, slope));
        EXPECT_NEAR(key(15).get_position().x, 4.625f, 1e-4f);
    }

    // Packed weights are bits even where that makes them denormal: 68869 is a right weight of 0.3333, and a next
    // left weight of 0.0001 that the flags leave out. Halfway, the value is nearly that of even weights,
    // 5 + 3.5 x 2 s / 8.
    constexpr int32_t RIGHT_WEIGHTED = 0x1000000;
    file = {};
    file.animate(file.layer(file.stack("Walk", 0, 2)), file.bone("Hip"), "Lcl Translation", 'X',
                 {{0, 2}, {0, 10}, Curve::CUBIC | RIGHT_WEIGHTED, {3.5f, 0, 0, 0}});
    text = file.text();
    loaded = load(text.replace(text.find("3.5,0,0,0"), 9, "3.5,0,68869,0"));
    EXPECT_NEAR(key(30).get_position().x, 5.875f, 1e-3f);
}

TEST_F(FBXAnimationTest, BakesLayersByTheirWeights) {
    const auto hip = file.bone("Hip", ROOT, {{"Lcl Scaling", {2, 2, 2}}});
    const auto knee = file.bone("Knee", hip, {{"Lcl Translation", {1, 0, 0}}});
    const auto stack = file.stack("Walk", 0, 1);
    file.animate(file.layer(stack), hip, "Lcl Translation", 'X', {{0, 1}, {0, 10}});
    const auto added = file.layer(stack, {{"Weight", {50}}});
    file.animate(added, hip, "Lcl Translation", 'X', {{0}, {4}});
    file.animate(added, hip, "Lcl Scaling", 'Z', {{0}, {3}});
    file.animate(file.layer(stack, {{"Mute", {1}}}), hip, "Lcl Translation", 'X', {{0}, {100}});
    file.animate(file.layer(stack, {{"Weight", {25}}, {"BlendMode", {1}}}), knee, "Lcl Translation", 'X', {{0}, {5}});
    model();

    EXPECT_TRANSFORM_NEAR(key(15), Transform({}, {7, 0, 0}, {2, 2, 4}));
    EXPECT_VEC3_NEAR(key(15, 1).get_position(), Vector3(2, 0, 0));
    EXPECT_THAT(log.warnings(),
                ElementsAre("Multiple animation layers detected in animation: Walk baking on the base layer now.."));
}

TEST_F(FBXAnimationTest, ASpanBetweenFramesFillsItsKeyframesAndNoMore) {
    for (const auto& [start, stop, frames] : {std::tuple{0.9, 3.1, 3u}, {-0.6, 0.6, 2u}}) {
        file = {};
        file.animate(file.layer(file.stack("Walk", start / 30, stop / 30)), file.bone("Hip"), "Lcl Scaling", 'X',
                     {{0}, {2}});
        model();
        EXPECT_EQ(animation().get_totalframes(), frames);
        EXPECT_EQ(key(frames - 1).get_scale().x, 2.0f);
        EXPECT_TRUE(log.isEmpty());
    }
}

TEST_F(FBXAnimationTest, RefusesAStackOfTooManySamples) {
    for (const double seconds : {200'000.0, 1e30}) {
        file = {};
        file.bone("Knee", file.bone("Hip"));
        file.stack("Walk", 0, seconds);
        EXPECT_FALSE(load(file.binary()));
        EXPECT_THAT(log.warnings(),
                    ElementsAre("Failed to read model: Failed to parse animation: the take Walk is too long"));
    }
}

TEST_F(FBXAnimationTest, ATakeThatMakesNoSenseIsLeftOutAndTheModelKept) {
    const auto hip = file.bone("Hip");
    file.mesh("Body", FBXFile::triangle(), hip);
    file.animate(file.layer(file.stack("Walk", 0, 1)), hip, "Lcl Translation", 'X', {{0, 1}, {0, 2}});
    file.animate(file.layer(file.stack("Back", 1, 0)), hip, "Lcl Translation", 'X', {{0, 1}, {0, 2}});
    // Three times, and a value for two of them.
    file.animate(file.layer(file.stack("Lying", 0, 1)), hip, "Lcl Translation", 'Y', {{0, 0.5, 1}, {0, 2}});
    // A text whose last array of times says that it holds more than it does.
    std::string text = file.text();
    const size_t times = text.rfind("KeyTime: *3");
    ASSERT_NE(times, text.npos);
    text.replace(times, std::string_view("KeyTime: *3").size(), "KeyTime: *4");
    const struct {
        std::string bytes;
        const char* reason;
    } forms[] = {{file.binary(), "An animation curve doesn't have one value for each key"},
                 {file.text(), "An animation curve doesn't have one value for each key"},
                 {text, "The array KeyTime is not as long as it says"}};
    for (const auto& [bytes, reason] : forms) {
        SCOPED_TRACE(reason);
        loaded = load(bytes);
        ASSERT_TRUE(loaded) << testing::PrintToString(log.lines());
        EXPECT_EQ(loaded->surfaces.count(), 1u);
        EXPECT_EQ(loaded->bindPoses.count(), 1u);
        EXPECT_EQ(loaded->animations.count(), 1u);
        EXPECT_EQ(animation().get_totalframes(), 31u);
        EXPECT_NEAR(key(15).get_position().x, 1.0, 1e-6);
        EXPECT_THAT(log.warnings(),
                    testing::UnorderedElementsAre("The take Back is left out: it stops before it starts",
                                                  concat("The take Lying is left out: ", reason).c_str()));
    }
}

TEST_F(FBXAnimationTest, AModelWithoutBonesTakesAnyStack) {
    // Some exporters write a take of about ten million frames, from -7.7e15 ticks to 7.7e15.
    const double halfSpan = 7.7e15 / FBXFile::SECOND;
    const auto body = file.mesh("Body", FBXFile::triangle());
    file.animate(file.layer(file.stack("Walk", -halfSpan, halfSpan)), body, "Lcl Translation", 'X', {{0, 1}, {0, 1}});
    file.stack("Wave", 0, 1);
    model();
    EXPECT_EQ(animation().get_totalframes(), 1u);
    EXPECT_FLOAT_EQ(animation().totaltime, float(2 * halfSpan));
    EXPECT_EQ(animation().timestep, 1.0f / 30.0f);
    EXPECT_EQ(animation("Wave").get_totalframes(), 31u);
    EXPECT_EQ(model().surfaces.count(), 1u);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(FBXAnimationTest, AllStacksTogetherStayInProportionToTheFile) {
    // Two keys may well span ten minutes, but a small file can't hold many such clips.
    const auto hip = file.bone("Hip");
    const auto addClip = [&](const std::string& name) {
        file.animate(file.layer(file.stack(name, 0, 600)), hip, "Lcl Translation", 'X', {{0, 600}, {0, 1}});
    };
    addClip("Walk");
    model();
    EXPECT_EQ(animation().get_totalframes(), 18'001u);

    for (int i = 0; i < 20; ++i)
        addClip(std::to_string(i));
    EXPECT_FALSE(load(file.binary()));
    EXPECT_THAT(log.warnings(), ElementsAre(testing::StartsWith("Failed to read model: Failed to parse animation: the "
                                                                "take ")));
}

TEST_F(FBXAnimationTest, ASecondLoadReusesAnAnimationThatIsStillHeld) {
    file.mesh("Body", FBXFile::triangle());
    file.stack("Walk", 0, 1);
    const SharedPtr<Animation> held = *model().animations.get("Walk");
    loaded = nullptr;
    loaded = pool->getModel("a.fbx");
    EXPECT_EQ(&animation(), held.get());
}

} // namespace
} // namespace Zorvik::Test

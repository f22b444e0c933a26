/*
 * Checks how the animation stacks of an FBX file are baked into the key frames of a
 * ModelAnimation, 30 to the second. A test describes a scene through the fixture's `file`, lets
 * model() or load() turn it into `loaded`, and then asks animation() and key() for what was baked,
 * by stack name, frame and bone number. Frame n lies n / 30 s after the start of the stack, not
 * after time 0. `file` keeps its contents from one load to the next, so loops that build a new
 * scene first assign `{}` to it. Takes that can't be baked must leave a warning and an otherwise
 * usable model.
 */
#include "FBXFixture.h"
#include "animation/ModelAnimation.h"

#include <bit>
#include <cmath>
#include <limits>

namespace Zorvik::Test {
namespace {

using Curve = FBXFile::Curve;

class FBXAnimationTest : public FBXFixture {
protected:
    // Needs a model in `loaded`. The model's map is keyed by the bare stack name, while getName()
    // also carries the file name, as in "a.fbx:Walk". Casting to a reference makes an animation of
    // another type throw instead of giving null.
    ModelAnimation& animation(const char* name = "Walk") {
        return dynamic_cast<ModelAnimation&>(**loaded->animations.get(name));
    }

    // Bones are numbered from 0 in the order in which the tests add them. A bone that the stack
    // doesn't animate has no key at all, so asking for one throws and fails the test.
    const Transform& key(uint32_t frame, uint32_t bone = 0) {
        if (const Transform* transform = animation().getFrame(frame)->find(bone))
            return *transform;
        throw std::runtime_error("The frame has no key for the bone");
    }
};

TEST_F(FBXAnimationTest, SamplesEachStackAt30FramesASecond) {
    file.setSettings({{"TimeMode", {11}}});
    const auto hip = file.bone("Hip");
    // Takes bone number 1 but is never animated, which makes the knee bone 2.
    file.bone("Still", hip);
    const auto knee =
        file.bone("Knee", hip, {{"Lcl Translation", {0, 40, 0}}, {"PreRotation", {0, 0, 90}}, {"RotationActive", {1}}});
    // The stack starts at 1 s, so frame 0 shows the curves at 1 s and frame 60 shows them at 3 s:
    // 2 s x 30, and one more for the end, make 61 frames.
    const auto layer = file.layer(file.stack("Walk", 1, 3));
    file.animate(layer, hip, "Lcl Translation", 'Y', {{0, 4}, {0, 400}});
    file.animate(layer, knee, "Lcl Rotation", 'X', {{1, 3}, {0, 360}});
    file.stack("Empty", 0, 0);
    model();

    EXPECT_EQ(animation().getName(), "a.fbx:Walk");
    EXPECT_EQ(animation().get_totalframes(), 61u);
    EXPECT_EQ(animation().totaltime, 2.0f);
    EXPECT_EQ(animation().timestep, 1.0f / 30.0f);
    // A stack without length still has the one frame at its start.
    EXPECT_EQ(animation("Empty").get_totalframes(), 1u);
    EXPECT_FALSE(animation().getFrame(0)->find(1));
    // The root bone's keys carry the conversion to metres and Z-up.
    const Quaternion quarterAboutX(Vector3::UNIT_X, PI / 2);
    // At 3 s the hip's curve is at 300 of 400. A hundredth of that is 3, and the quarter turn
    // takes it from Y to Z.
    EXPECT_TRANSFORM_NEAR(key(60), Transform(quarterAboutX, {0, 0, 3}, Vector3::ONE * 0.01f));
    // Frame 15 is at 1.5 s, a quarter of the way from 1 s to 3 s, so the curve has turned the knee
    // by 90 of its 360 degrees. The pre-rotation is applied outside that turn. The translation
    // comes from the rest pose, and stays 40 because only the root carries the conversion.
    EXPECT_TRANSFORM_NEAR(key(15, 2), Transform(Quaternion(Vector3::UNIT_Z, PI / 2) * quarterAboutX, {0, 40, 0}));
    EXPECT_TRUE(log.isEmpty());
}

// The plain cubic cases can be checked at t = 1/4: flat tangents give 8 (3/16 - 2/64) = 1.25. A
// right slope of 12 adds 0.140625 x 2 s x 12 = 3.375, and a next left slope of 12 takes off
// 0.046875 x 2 s x 12 = 1.125. With zero tension both ends take the slope towards their neighbour,
// which gives a straight line.
TEST_F(FBXAnimationTest, InterpolatesBetweenKeys) {
    constexpr int32_t NEXT = 0x100, BOTH_WEIGHTED = 0x3000000, TENSION = 0x208;
    // A key's third float holds two 16-bit weights in ten-thousandths, the right one in the low
    // half and the next key's left one in the high half. Both are 1 here, so the number has to be
    // passed on as bits and not as a value.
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
        // The stack starts at -1 s, so frame 45 is at 0.5 s.
        EXPECT_NEAR(key(45).get_position().x, expected, 1e-3f) << flags;
        // Frames before the first key hold its value, even where the key is constant and shows the
        // next one's; frames after the last key hold the last value.
        EXPECT_EQ(key(0).get_position().x, 0.0f);
        EXPECT_EQ(key(120).get_position().x, 8.0f);
    }
}

TEST_F(FBXAnimationTest, TextFilesHoldSlopesAsNumbersOrAsBits) {
    file.animate(file.layer(file.stack("Walk", 0, 2)), file.bone("Hip"), "Lcl Translation", 'X',
                 {{0, 2}, {0, 8}, Curve::CUBIC, {12, 0, 0, 0}});
    std::string text = file.text();
    // 1094713344 is 0x41400000, the bits of 12.0f. The order matters: the first pass puts "12" in
    // place of itself and so leaves the text as it was, while the second removes the "12,0,0,0"
    // that the search needs.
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
    // 68869 is 1 x 65536 + 3333, which gives the two weights named above. It goes in as text,
    // because the scene's own data is given as floats.
    loaded = load(text.replace(text.find("3.5,0,0,0"), 9, "3.5,0,68869,0"));
    EXPECT_NEAR(key(30).get_position().x, 5.875f, 1e-3f);
}

// Frame 15 is halfway, where the base layer has the hip at x = 5. Curves with a single key hold
// its value throughout.
TEST_F(FBXAnimationTest, BakesLayersByTheirWeights) {
    const auto hip = file.bone("Hip", ROOT, {{"Lcl Scaling", {2, 2, 2}}});
    const auto knee = file.bone("Knee", hip, {{"Lcl Translation", {1, 0, 0}}});
    const auto stack = file.stack("Walk", 0, 1);
    file.animate(file.layer(stack), hip, "Lcl Translation", 'X', {{0, 1}, {0, 10}});
    // Without a blend mode the layer adds: half of 4 takes the hip from 5 to 7.
    const auto added = file.layer(stack, {{"Weight", {50}}});
    file.animate(added, hip, "Lcl Translation", 'X', {{0}, {4}});
    // Scaling multiplies where translation adds. Half the weight brings the factor 3 down to 2, so
    // the rest scaling of 2 becomes 4 along z.
    file.animate(added, hip, "Lcl Scaling", 'Z', {{0}, {3}});
    // If the muted layer counted, x would be far beyond 7.
    file.animate(file.layer(stack, {{"Mute", {1}}}), hip, "Lcl Translation", 'X', {{0}, {100}});
    // This layer blends towards its own value instead of adding to what is below. The base layer
    // doesn't animate the knee, so the blend starts from the rest translation: 1 + (5 - 1) x 0.25
    // = 2.
    file.animate(file.layer(stack, {{"Weight", {25}}, {"BlendMode", {1}}}), knee, "Lcl Translation", 'X', {{0}, {5}});
    model();

    EXPECT_TRANSFORM_NEAR(key(15), Transform({}, {7, 0, 0}, {2, 2, 4}));
    EXPECT_VEC3_NEAR(key(15, 1).get_position(), Vector3(2, 0, 0));
    EXPECT_THAT(log.warnings(),
                ElementsAre("Multiple animation layers detected in animation: Walk baking on the base layer now.."));
}

TEST_F(FBXAnimationTest, ASpanBetweenFramesFillsItsKeyframesAndNoMore) {
    // Start and stop are in frames here. A span of 2.2 frames gives three keyframes and one of 1.2
    // gives two, wherever the start lies between frames.
    for (const auto& [start, stop, frames] : {std::tuple{0.9, 3.1, 3u}, {-0.6, 0.6, 2u}}) {
        file = {};
        file.animate(file.layer(file.stack("Walk", start / 30, stop / 30)), file.bone("Hip"), "Lcl Scaling", 'X',
                     {{0}, {2}});
        model();
        EXPECT_EQ(animation().get_totalframes(), frames);
        // The last frame must have been filled, not just counted; key() throws if it has no key.
        EXPECT_EQ(key(frames - 1).get_scale().x, 2.0f);
        EXPECT_TRUE(log.isEmpty());
    }
}

TEST_F(FBXAnimationTest, ATakeTooLongToBakeIsLeftOutAndTheModelKept) {
    // The first length comes to six million frames. The second, counted in ticks, is beyond what a
    // 64-bit integer holds, so the length has to be judged before it is converted to one.
    for (const double seconds : {200'000.0, 1e30}) {
        file = {};
        const auto hip = file.bone("Hip");
        file.bone("Knee", hip);
        file.mesh("Body", FBXFile::triangle(), hip);
        // The long take has neither layers nor curves, so its length alone decides. It comes
        // before Kick, which shows that leaving it out doesn't end the reading of the takes after
        // it.
        file.stack("Walk", 0, seconds);
        file.animate(file.layer(file.stack("Kick", 0, 1)), hip, "Lcl Translation", 'X', {{0, 1}, {0, 2}});
        model();
        EXPECT_EQ(loaded->surfaces.count(), 1u);
        EXPECT_EQ(loaded->bindPoses.count(), 2u);
        EXPECT_EQ(loaded->animations.count(), 1u);
        EXPECT_EQ(animation("Kick").get_totalframes(), 31u);
        EXPECT_THAT(log.warnings(), ElementsAre("The take Walk is left out: it is too long"));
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
    // Searching from the end finds the curve of Lying, which was added last and is the one with
    // three times.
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
        // The order in which the two takes are reported is left open.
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
    // With no bones there is nothing to bake, so the long take is cut to one frame instead of
    // being refused, and still reports its full time. Wave, short enough, keeps its 31 frames.
    EXPECT_EQ(animation().get_totalframes(), 1u);
    EXPECT_FLOAT_EQ(animation().totaltime, float(2 * halfSpan));
    EXPECT_EQ(animation().timestep, 1.0f / 30.0f);
    EXPECT_EQ(animation("Wave").get_totalframes(), 31u);
    EXPECT_EQ(model().surfaces.count(), 1u);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(FBXAnimationTest, AllStacksTogetherStayInProportionToTheFile) {
    // Two keys may well span ten minutes, but a small file can't hold many such clips. Those beyond what it can hold
    // are left out, and the rest kept.
    const auto hip = file.bone("Hip");
    // Adds to the same file on each call, so the second load holds Walk and all the numbered
    // clips.
    const auto addClip = [&](const std::string& name) {
        file.animate(file.layer(file.stack(name, 0, 600)), hip, "Lcl Translation", 'X', {{0, 600}, {0, 1}});
    };
    addClip("Walk");
    model();
    // 600 s x 30, and one more for the end.
    EXPECT_EQ(animation().get_totalframes(), 18'001u);

    constexpr uint32_t CLIPS = 21;
    for (uint32_t i = 1; i < CLIPS; ++i)
        addClip(std::to_string(i));
    model();
    const uint32_t kept = loaded->animations.count();
    EXPECT_GE(kept, 2u);
    EXPECT_LT(kept, CLIPS);
    EXPECT_EQ(animation().get_totalframes(), 18'001u);
    // Each clip is either kept whole or named in one warning.
    EXPECT_EQ(log.warnings().size(), CLIPS - kept);
    // The pattern takes only names made of digits, so it also proves that Walk, the first clip, is
    // not among those left out.
    EXPECT_THAT(log.warnings(), testing::Each(testing::MatchesRegex("The take [0-9]+ is left out: it is too long")));
}

TEST_F(FBXAnimationTest, ValuesThatNoFloatHoldsBakeAsTheNearestThatOneHolds) {
    using Record = FBXFile::Record;
    constexpr double INF = std::numeric_limits<double>::infinity();
    constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
    // Finite as a double, but above the largest float, about 3.4e38.
    constexpr double BEYOND = 1e39;
    constexpr float LARGEST = std::numeric_limits<float>::max();
    // A key written as a float can't be beyond a float's range, but in a text it can.
    constexpr float KEY_IN_TEXT = 12345;

    // Hip: a rest translation of x, and a key of x in y, after a key of 0. Knee, under it: keyed, and holding its
    // scaling at x along y without keys. Toe: keyed, with a rest scaling of x along x.
    const auto fbx7 = [&](double x, float key) {
        FBXFile made;
        const auto hip = made.bone("Hip", ROOT, {{"Lcl Translation", {x, 0, 0}}});
        const auto knee = made.bone("Knee", hip, {{"Lcl Translation", {1, 0, 0}}});
        const auto toe = made.bone("Toe", ROOT, {{"Lcl Scaling", {x, 1, 1}}});
        const auto layer = made.layer(made.stack("Walk", 0, 1));
        made.animate(layer, hip, "Lcl Translation", 'Y', {{0, 1}, {0, key}});
        made.animate(layer, knee, "Lcl Translation", 'X', {{0, 1}, {1, 2}});
        // A curve node with a default value and no curve connected to it. Being linked to the
        // layer and to the knee's scaling, it still sets y for the whole take.
        const auto held = made.add("AnimationCurveNode", "", "", {{"d|Y", {x}}});
        made.connect(held, layer);
        made.connect(held, knee, "Lcl Scaling");
        made.animate(layer, toe, "Lcl Translation", 'X', {{0, 1}, {0, 1}});
        return made;
    };
    // The same three bones and movements as FBX 6 writes them, so that both forms can share one
    // set of expected poses.
    const auto fbx6 = [](double x) {
        const auto bone = [](const std::string& name, const std::string& property, const Reals& numbers) {
            Record lcl{"Property", {property, property, std::string("A+")}};
            lcl.values.insert(lcl.values.end(), numbers.begin(), numbers.end());
            return Record{
                "Model", {"Model::" + name, "Limb"}, {{"Properties60", {}, {lcl}}, {"TypeFlags", {"Skeleton"}}}};
        };
        const auto channel = [](const std::string& axis, double held, std::vector<Record::Value> keys) {
            // The keys come as one flat list of time, value and kind, so six entries make two
            // keys.
            Record made{"Channel", {axis}, {{"Default", {held}}, {"KeyCount", {int32_t(keys.size() / 3)}}}};
            // A channel without keys has just its default, the counterpart of the curve node
            // without curves above.
            if (!keys.empty())
                made.children.push_back({"Key", std::move(keys)});
            return made;
        };
        const auto take = [](const std::string& name, FBXFile::Records channels) {
            return Record{"Model", {"Model::" + name}, {{"Channel", {"Transform"}, std::move(channels)}}};
        };
        const int64_t second = FBXFile::SECOND;
        FBX6File made = fbx6MeshFile("Body", {});
        // The bones go in as Hip, Knee and Toe, which gives them the same numbers 0, 1 and 2 as in
        // the FBX 7 scene.
        made.sections[1].children.insert(made.sections[1].children.end(), {bone("Hip", "Lcl Translation", {x, 0, 0}),
                                                                           bone("Knee", "Lcl Translation", {1, 0, 0}),
                                                                           bone("Toe", "Lcl Scaling", {x, 1, 1})});
        made.sections[2].children.insert(made.sections[2].children.end(),
                                         {{"Connect", {"OO", "Model::Hip", "Model::Scene"}},
                                          {"Connect", {"OO", "Model::Knee", "Model::Hip"}},
                                          {"Connect", {"OO", "Model::Toe", "Model::Scene"}}});
        made.sections.push_back(
            {"Takes",
             {},
             {{"Take",
               {"Walk"},
               {{"LocalTime", {int64_t{0}, second}},
                take("Hip", {{"Channel", {"T"}, {channel("Y", 0, {int64_t{0}, 0.0, 'L', second, x, 'L'})}}}),
                take("Knee", {{"Channel", {"T"}, {channel("X", 1, {int64_t{0}, 1.0, 'L', second, 2.0, 'L'})}},
                              {"Channel", {"S"}, {channel("Y", x, {})}}}),
                take("Toe", {{"Channel", {"T"}, {channel("X", 0, {int64_t{0}, 0.0, 'L', second, 1.0, 'L'})}}})}}}});
        return made;
    };
    std::string text = fbx7(BEYOND, KEY_IN_TEXT).text();
    // The stand-alone number 12345 marks the place of the hip's second key. The "a: 0," before it
    // ties the match to the list that starts with the key of 0.
    const std::string keyInText = "a: 0," + std::to_string(int(KEY_IN_TEXT));
    ASSERT_NE(text.find(keyInText), text.npos);
    text.replace(text.find(keyInText), keyInText.size(), "a: 0,1e39");

    const struct {
        const char* form;
        std::string bytes;
        float value;     ///< Of the translations, keys and held scaling.
        float restScale; ///< Of the toe.
    } forms[] = {
        {"FBX 7 binary with infinities", fbx7(INF, float(INF)).binary(), LARGEST, LARGEST},
        {"FBX 7 binary with no numbers", fbx7(NOT_A_NUMBER, float(NOT_A_NUMBER)).binary(), 0, 1},
        {"FBX 7 text beyond a float", text, LARGEST, LARGEST},
        {"FBX 6 text beyond a float", fbx6(BEYOND).text(), LARGEST, LARGEST},
        {"FBX 6 binary with infinities", fbx6(INF).binary(), LARGEST, LARGEST},
        {"FBX 6 binary with no numbers", fbx6(NOT_A_NUMBER).binary(), 0, 1},
    };
    for (const auto& [form, bytes, value, restScale] : forms) {
        SCOPED_TRACE(form);
        loaded = load(bytes);
        ASSERT_TRUE(loaded) << testing::PrintToString(log.lines());
        EXPECT_TRUE(log.isEmpty()) << testing::PrintToString(log.lines());
        // Counts over 31 frames, 3 bones and 10 numbers each, so that a bad load gives one failure
        // and not hundreds.
        uint32_t notFinite = 0;
        for (uint32_t frame = 0; frame < animation().get_totalframes(); ++frame)
            for (uint32_t bone = 0; bone < 3; ++bone) {
                const Transform& pose = key(frame, bone);
                const Quaternion& turn = pose.get_quaternion();
                for (const float number :
                     {pose.get_position().x, pose.get_position().y, pose.get_position().z, pose.get_scale().x,
                      pose.get_scale().y, pose.get_scale().z, turn.x, turn.y, turn.z, turn.w})
                    notFinite += !std::isfinite(number);
            }
        EXPECT_EQ(notFinite, 0u);
        // The held scaling stands in for the knee's own, and one that is no number holds nothing.
        const float heldScale = value == 0 ? 1 : value;
        // At frame 0 only the rest translation along x shows, since the curve in y starts from 0;
        // by frame 30 both are at the limit.
        EXPECT_TRANSFORM_NEAR(key(0, 0), Transform({}, {value, 0, 0}));
        EXPECT_TRANSFORM_NEAR(key(30, 0), Transform({}, {value, value, 0}));
        EXPECT_TRANSFORM_NEAR(key(30, 1), Transform({}, {2, 0, 0}, {1, heldScale, 1}));
        EXPECT_TRANSFORM_NEAR(key(30, 2), Transform({}, {1, 0, 0}, {restScale, 1, 1}));
    }
}

TEST_F(FBXAnimationTest, ASecondLoadReusesAnAnimationThatIsStillHeld) {
    file.mesh("Body", FBXFile::triangle());
    file.stack("Walk", 0, 1);
    // Copies the pointer, so the animation outlives the model that it came from.
    const SharedPtr<Animation> held = *model().animations.get("Walk");
    // Without this the test itself would keep the first model alive during the second request.
    loaded = nullptr;
    loaded = pool->getModel("a.fbx");
    // Compares addresses: an equal animation baked anew would not do.
    EXPECT_EQ(&animation(), held.get());
}

} // namespace
} // namespace Zorvik::Test

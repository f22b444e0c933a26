#include "FBXFixture.h"

#include <atomic>
#include <bit>
#include <fstream>
#include <limits>

#include <malloc.h>

// Curves of every kind of key, as FBX 7 and FBX 6 write them. The expected values are worked out by hand: a cubic
// stretch of unweighted tangents over an interval of one second, seen halfway, has the value
// (v0 + v1) / 2 + (m0 - m1) / 8, where m0 and m1 are the slopes at its ends.

namespace Zorvik::Test {
namespace {

using Value = FBXFile::Record::Value;
using Tokens = std::vector<Value>;

constexpr int32_t AUTOMATIC = 0x8, USER = 0x408, BROKEN = 0xC08, TCB = 0x208, CLAMPED = 0x1008,
                  TIME_INDEPENDENT = 0x2008, PROGRESSIVE = 0x4008, RIGHT_WEIGHTED = 0x1000000,
                  NEXT_LEFT_WEIGHTED = 0x2000000, SPLIT_AUTOMATIC = 0x30000808;

/// Two weights as a key's data packs them, in ten-thousandths.
float weights(uint32_t right, uint32_t nextLeft) {
    return std::bit_cast<float>(right | nextLeft << 16);
}

struct Sample {
    uint32_t frame; ///< At 30 a second.
    double value;
};

struct CurveCase {
    const char* what;
    FBXFile::Reals seconds;
    std::vector<float> values;
    FBXFile::Ints flags;      ///< For each key.
    std::vector<float> data;  ///< Four for each key.
    std::vector<Tokens> fbx6; ///< What follows each key's time and value in FBX 6, if it can say the same.
    std::vector<Sample> samples;
};

const std::vector<CurveCase>& curveCases() {
    static const std::vector<CurveCase> cases = {
        // The ends take the slope towards their neighbour, 10 and -10; the middle key the slope through its two.
        {"automatic",
         {0, 1, 2},
         {0, 10, 0},
         {AUTOMATIC, AUTOMATIC, AUTOMATIC},
         std::vector<float>(12),
         {},
         {{15, 6.25}, {45, 6.25}}},
        // Through its neighbours 0; towards them 10 and -5, which count 2/3 and 1/3: s = 0 + (20/3 - 5/3) / 2 = 2.5.
        // At 2 s: (10 + 0) / 2 + (2.5 * 2 + 5 * 2) / 8.
        {"automatic, unevenly spaced",
         {0, 1, 3},
         {0, 10, 0},
         {AUTOMATIC, AUTOMATIC, AUTOMATIC},
         std::vector<float>(12),
         {},
         {{15, 5.9375}, {60, 6.875}}},
        // FBX 6's automatic keys. The ends lie flat; the middle key takes the slope through its neighbours, 30 / 3 =
        // 10, which leaves its handles, 1/3 s and 2/3 s long, short of both neighbours' values. At 0.5 s:
        // 5 + (0 - 10) / 8; at 2 s, over 2 s: 20 + 2 (10 - 0) / 8.
        {"automatic, independent of time and progressively clamped",
         {0, 1, 3},
         {0, 10, 30},
         {TIME_INDEPENDENT | PROGRESSIVE, TIME_INDEPENDENT | PROGRESSIVE, TIME_INDEPENDENT | PROGRESSIVE},
         std::vector<float>(12),
         {{'U', 'a', 'n'}, {'U', 'a', 'n'}, {'U', 'a', 'n'}},
         {{15, 3.75}, {60, 22.5}}},
        // Split automatic keys with velocity bits, as MotionBuilder writes them, are automatic: their floats are
        // biases.
        // The middle key's left bias of -50% moves its slope, 0, halfway to 10, its right one of 50% halfway to -10;
        // the ends take 10 and -10. At 0.5 s: 5 + (10 - 5) / 8; at 1.5 s: 5 + (-5 + 10) / 8.
        {"automatic, broken",
         {0, 1, 2},
         {0, 10, 0},
         {SPLIT_AUTOMATIC, SPLIT_AUTOMATIC, SPLIT_AUTOMATIC},
         {0, 50, 0, 0, 50, 0, 0, 0, 0, 0, 0, 0},
         {},
         {{15, 5.625}, {45, 5.625}}},
        // Just the slope through the neighbours, 0.
        {"automatic, independent of time",
         {0, 1, 3},
         {0, 10, 0},
         {TIME_INDEPENDENT, TIME_INDEPENDENT, TIME_INDEPENDENT},
         std::vector<float>(12),
         {},
         {{15, 6.25}, {60, 6.25}}},
        // The middle key's next neighbour is within 0.05 of it, and so is the last key's previous one.
        {"clamped",
         {0, 1, 2},
         {0, 10, 10.04f},
         {CLAMPED, CLAMPED, CLAMPED},
         std::vector<float>(12),
         {},
         {{15, 6.25}, {45, 10.02}}},
        // The middle key's slope 5.5 would take its right handle, a third of a second on, past 11: 3 at most. The ends
        // lie flat.
        {"progressively clamped",
         {0, 1, 2},
         {0, 10, 11},
         {PROGRESSIVE, PROGRESSIVE, PROGRESSIVE},
         std::vector<float>(12),
         {},
         {{15, 4.625}, {45, 10.875}}},
        // A bias of 50% moves the middle key's slope, 0, halfway to -10 on its right; the first key's next-left value
        // of 50, negated, halfway to 10 on its left.
        {"biased",
         {0, 1, 2},
         {0, 10, 0},
         {AUTOMATIC, AUTOMATIC, AUTOMATIC},
         {0, 50, 0, 0, 50, 0, 0, 0, 0, 0, 0, 0},
         {},
         {{15, 5.625}, {45, 5.625}}},
        // The bias pulls only the slope that weighs the neighbouring slopes by time: the middle key stays flat.
        {"biased, independent of time",
         {0, 1, 2},
         {0, 10, 0},
         {TIME_INDEPENDENT, TIME_INDEPENDENT, TIME_INDEPENDENT},
         {0, 50, 0, 0, 50, 0, 0, 0, 0, 0, 0, 0},
         {},
         {{15, 6.25}, {45, 6.25}}},
        // 600%: 0 (1 - 6) - 10 * 6 = -60, then (6 - 5)^2 x 40 further the same way: -100.
        {"steeply biased",
         {0, 1, 2},
         {0, 10, 0},
         {AUTOMATIC, AUTOMATIC, AUTOMATIC},
         {0, 0, 0, 0, 600, 0, 0, 0, 0, 0, 0, 0},
         {},
         {{15, 6.25}, {45, -6.25}}},
        // Towards the neighbours 10 and 20. The middle key's T, C and B of 1/2 give it 1/4 (1.5 x 0.5 x 10 + 0.5 x 1.5
        // x 20) = 5.625 on the left, 1/4 (1.5 x 1.5 x 10 + 0.5 x 0.5 x 20) = 6.875 on the right; the ends 10 and 20.
        {"tension, continuity and bias",
         {0, 1, 2},
         {0, 10, 30},
         {TCB, TCB, TCB},
         {0, 0, 0, 0, 0.5f, 0.5f, 0.5f, 0, 0, 0, 0, 0},
         {{'U', 't', 0.0, 0.0, 0.0, 'n'}, {'U', 't', 0.5, 0.5, 0.5, 'n'}, {'U', 't', 0.0, 0.0, 0.0, 'n'}},
         {{15, 5.546875}, {45, 18.359375}}},
        // A key's right slope, and the next key's left one.
        {"user slopes",
         {0, 1, 2},
         {0, 10, 0},
         {USER, USER, USER},
         {12, -6, 0, 0, 4, 2, 0, 0, 0, 0, 0, 0},
         {{'U', 's', 12.0, -6.0, 'n'}, {'U', 's', 4.0, 2.0, 'n'}, {'U', 's', 0.0, 0.0, 'n'}},
         {{15, 7.25}, {45, 5.25}}},
        {"broken slopes",
         {0, 1, 2},
         {0, 10, 0},
         {BROKEN, BROKEN, BROKEN},
         {12, -6, 0, 0, 4, 2, 0, 0, 0, 0, 0, 0},
         {{'U', 'b', 12.0, -6.0, 'n'}, {'U', 'b', 4.0, 2.0, 'n'}, {'U', 'b', 0.0, 0.0, 'n'}},
         {{15, 7.25}, {45, 5.25}}},
        // Handles of 2 s x 1 and 2/3 s: time is 3u - 4u^2 + 2u^3 of 2 s, 1.5 s at u = 1/2, where the value is
        // (0 + 3 x 6 + 3 x 10 + 10) / 8. The next left weight isn't flagged, and doesn't count. FBX 6 gives one weight,
        // and then the next key.
        {"weighted on the right",
         {0, 2, 3},
         {0, 10, 20},
         {USER | RIGHT_WEIGHTED, USER, USER},
         {3, 0, weights(10000, 5000), 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {{'U', 's', 3.0, 0.0, 'a', 1.0}, {'U', 's', 0.0, 0.0, 'n'}, {'U', 's', 0.0, 0.0, 'n'}},
         {{45, 7.25}, {75, 15}}},
        // Handles of 2/3 s and 2 s: time is u - 2u^2 + 2u^3 of 2 s, 0.5 s at u = 1/2, where the value is
        // (0 + 0 + 3 x 4 + 10) / 8.
        {"weighted on the next key's left",
         {0, 2},
         {0, 10},
         {USER | RIGHT_WEIGHTED | NEXT_LEFT_WEIGHTED, USER},
         {0, 3, weights(3333, 10000), 0, 0, 0, 0, 0},
         {{'U', 's', 0.0, 3.0, 'a', 0.3333, 1.0}, {'U', 's', 0.0, 0.0, 'n'}},
         {{15, 2.75}}},
        {"constant", {0, 1}, {0, 10}, {0x2, 0x2}, std::vector<float>(8), {{'C', 's'}, {'C', 's'}}, {{15, 0}, {30, 10}}},
        {"constant next",
         {0, 1},
         {0, 10},
         {0x102, 0x102},
         std::vector<float>(8),
         {{'C', 'n'}, {'C', 'n'}},
         {{15, 10}, {30, 10}}},
        // At its own time, a key shows the next one's value.
        {"constant next at each key",
         {0, 1, 2},
         {0, 10, -5},
         {0x102, 0x102, 0x102},
         std::vector<float>(12),
         {{'C', 'n'}, {'C', 'n'}, {'C', 'n'}},
         {{0, 10}, {15, 10}, {30, -5}, {45, -5}, {60, -5}}},
        {"linear", {0, 1}, {0, 10}, {0x4, 0x4}, std::vector<float>(8), {{'L'}, {'L'}}, {{15, 5}}},
        // A cubic stretch into a key that isn't cubic ends in the slope that the key before stores, -6: at 0.5 s
        // 5 + (12 + 6) / 8.
        {"user slopes into a constant key",
         {0, 1, 2},
         {0, 10, 0},
         {USER, 0x2, 0x2},
         {12, -6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {{'U', 's', 12.0, -6.0, 'n'}, {'C', 's'}, {'C', 's'}},
         {{15, 7.25}, {45, 10}}},
        {"user slopes into a linear key",
         {0, 1, 2},
         {0, 10, 0},
         {USER, 0x4, 0x4},
         {12, -6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {{'U', 's', 12.0, -6.0, 'n'}, {'L'}, {'L'}},
         {{15, 7.25}, {45, 5}}},
    };
    return cases;
}

constexpr double SPAN = 3.0;
constexpr double TOLERANCE = 1e-3;

/// The FBX 6 scene with its take cut to the knee, which turns about z by its pre-rotation of 10 degrees and by `keys`.
FBX6File kneeTake(const Tokens& keys) {
    FBX6File fbx6 = assortedFBX6File();
    FBXFile::Record take = fbx6.sections[6].children[1];
    take.children[1].values = {int64_t{0}, int64_t(SPAN * FBXFile::SECOND)};
    take.children[2].values = take.children[1].values;
    std::erase_if(take.children, [](const FBXFile::Record& r) {
        return r.name == "Model" && r.values[0] == Value(std::string("Model::Hip"));
    });
    FBXFile::Record& bend = take.children.back().children[1].children[1].children[2];
    for (FBXFile::Record& child : bend.children)
        if (child.name == "Key")
            child.values = keys;
    fbx6.sections[6] = {"Takes", {}, {take}};
    return fbx6;
}

class FBXCurveTest : public FBXFixture {
protected:
    const Transform& key(uint32_t frame, uint32_t bone) {
        const Transform* transform =
            dynamic_cast<ModelAnimation&>(**loaded->animations.get("Walk")).getFrame(frame)->find(bone);
        if (!transform)
            throw std::runtime_error("The frame has no key for the bone");
        return *transform;
    }

    /// In degrees, less the pre-rotation.
    double kneeAngle(uint32_t frame) {
        const Quaternion& turn = key(frame, 1).get_quaternion();
        return 2 * std::atan2(turn.z, turn.w) * 180 / PI - 10.0;
    }
};

TEST_F(FBXCurveTest, EveryKindOfKeyGivesItsValuesInFBX7) {
    for (const CurveCase& curve : curveCases()) {
        SCOPED_TRACE(curve.what);
        file = {};
        file.animate(file.layer(file.stack("Walk", 0, SPAN)), file.bone("Hip"), "Lcl Translation", 'X',
                     {curve.seconds, curve.values, 0, curve.data, curve.flags});
        for (const std::string& bytes : {file.binary(), file.text()}) {
            loaded = load(bytes);
            ASSERT_TRUE(loaded) << testing::PrintToString(log.lines());
            for (const auto& [frame, value] : curve.samples)
                EXPECT_NEAR(key(frame, 0).get_position().x, value, TOLERANCE) << "frame " << frame;
            EXPECT_NEAR(key(90, 0).get_position().x, curve.values.back(), TOLERANCE);
        }
    }
}

TEST_F(FBXCurveTest, EveryKindOfKeyGivesItsValuesInFBX6) {
    for (const CurveCase& curve : curveCases()) {
        if (curve.fbx6.empty())
            continue;
        SCOPED_TRACE(curve.what);
        Tokens keys;
        for (size_t i = 0; i < curve.seconds.size(); ++i) {
            keys.insert(keys.end(), {int64_t(curve.seconds[i] * FBXFile::SECOND), double(curve.values[i])});
            keys.insert(keys.end(), curve.fbx6[i].begin(), curve.fbx6[i].end());
        }
        const FBX6File fbx6 = kneeTake(keys);
        for (const std::string& bytes : {fbx6.text(), fbx6.binary()}) {
            loaded = load(bytes);
            ASSERT_TRUE(loaded) << testing::PrintToString(log.lines());
            for (const auto& [frame, value] : curve.samples)
                EXPECT_NEAR(kneeAngle(frame), value, TOLERANCE) << "frame " << frame;
        }
    }
}

TEST_F(FBXCurveTest, KeysThatMakeNoSenseStillGiveFiniteValues) {
    const std::vector<CurveCase> cases = {
        {"a bias that no float can follow",
         {0, 1, 2},
         {0, 10, 0},
         {AUTOMATIC, AUTOMATIC, AUTOMATIC},
         {0, 0, 0, 0, 1e30f, -1e30f, 0, 0, 0, 0, 0, 0},
         {},
         {}},
        {"tension, continuity and bias out of all range",
         {0, 1, 2},
         {0, 10, 30},
         {TCB, TCB, TCB},
         {0, 0, 0, 0, -3e38f, -3e38f, 3e38f, 0, 0, 0, 0, 0},
         {},
         {}},
        {"keys at one time",
         {0, 1, 1, 2},
         {0, 10, 5, 0},
         {AUTOMATIC, PROGRESSIVE, TCB, AUTOMATIC},
         std::vector<float>(16),
         {},
         {}},
        {"keys out of order",
         {0, 2, 1, 3},
         {0, 10, 5, 0},
         {AUTOMATIC, PROGRESSIVE, CLAMPED, AUTOMATIC | RIGHT_WEIGHTED},
         std::vector<float>(16),
         {},
         {}},
    };
    for (const CurveCase& curve : cases) {
        SCOPED_TRACE(curve.what);
        file = {};
        file.animate(file.layer(file.stack("Walk", 0, SPAN)), file.bone("Hip"), "Lcl Translation", 'X',
                     {curve.seconds, curve.values, 0, curve.data, curve.flags});
        loaded = load(file.binary());
        ASSERT_TRUE(loaded) << testing::PrintToString(log.lines());
        for (uint32_t frame = 0; frame <= 90; ++frame)
            EXPECT_TRUE(std::isfinite(key(frame, 0).get_position().x)) << "frame " << frame;
    }
}

// Keys that share one set of floats each read the shared next-left value by their own kind: the second automatic key
// as a bias, the constant key after them as a slope.
TEST_F(FBXCurveTest, KeysThatShareTheirFloatsReadThemByTheirOwnKind) {
    file = {};
    const FBXFile::Id node = file.add("AnimationCurveNode", "", "");
    file.connect(node, file.layer(file.stack("Walk", 0, SPAN)));
    file.connect(node, file.bone("Hip"), "Lcl Translation");
    const FBXFile::Records keys = {
        {"KeyTime", {std::vector<int64_t>{0, int64_t(FBXFile::SECOND), int64_t(2 * FBXFile::SECOND)}}},
        {"KeyValueFloat", {std::vector<float>{0, 10, 0}}},
        {"KeyAttrFlags", {Ints{AUTOMATIC, 0x2}}},
        {"KeyAttrDataFloat", {std::vector<float>{0, 50, 0, 0, 0, 0, 0, 0}}},
        {"KeyAttrRefCount", {Ints{2, 1}}}};
    file.connect(file.add("AnimationCurve", "", "", {}, keys), node, "d|X");
    // The first key takes 10, towards its neighbour. The second key's left bias of -50% moves its slope, 0, halfway
    // to 10, and its right bias is 0; the constant key's left slope is 50. At 0.5 s: 5 + (10 - 5) / 8; at 1.5 s:
    // 5 + (0 - 50) / 8.
    for (const std::string& bytes : {file.binary(), file.text()}) {
        loaded = load(bytes);
        ASSERT_TRUE(loaded) << testing::PrintToString(log.lines());
        EXPECT_NEAR(key(15, 0).get_position().x, 5.625, TOLERANCE);
        EXPECT_NEAR(key(45, 0).get_position().x, -1.25, TOLERANCE);
        EXPECT_NEAR(key(75, 0).get_position().x, 0, TOLERANCE);
    }
}

// Slopes and biases that are no finite number: an infinite one counts as the largest that a float holds, one that is
// no number as 0, and the other side of the key keeps its own.
TEST_F(FBXCurveTest, SlopesThatAreNoNumberStayFinite) {
    constexpr float INF = std::numeric_limits<float>::infinity();
    constexpr float NAN_ = std::numeric_limits<float>::quiet_NaN();
    constexpr double STEEPEST = std::numeric_limits<float>::max();
    const std::vector<CurveCase> cases = {
        // The middle key's right bias pulls its slope towards -10 without end, to -STEEPEST; its left side, unbiased,
        // stays 0. At 0.5 s: 5 + (10 - 0) / 8; at 1.5 s: 5 + (-STEEPEST + 10) / 8.
        {"an infinite bias",
         {0, 1, 2},
         {0, 10, 0},
         {AUTOMATIC, AUTOMATIC, AUTOMATIC},
         {0, 0, 0, 0, INF, 0, 0, 0, 0, 0, 0, 0},
         {},
         {{15, 6.25}, {45, 5 + (-STEEPEST + 10) / 8}}},
        // The first key's right slope is 0: 5 + (0 + 6) / 8; the middle key's right slope STEEPEST: 5 + STEEPEST / 8.
        {"user slopes that are no number or infinite",
         {0, 1, 2},
         {0, 10, 0},
         {USER, USER, USER},
         {NAN_, -6, 0, 0, INF, 0, 0, 0, 0, 0, 0, 0},
         {},
         {{15, 5.75}, {45, 5 + STEEPEST / 8}}},
        // Over ten seconds, the steepest slope that a float holds carries the stretch beyond what a float holds, and
        // it stays at the largest value that one holds. The right handle is 10 / 3 * STEEPEST high; at 0.5 s, 0.05 of
        // the way, it counts 3 * 0.95^2 * 0.05 = 0.135375, the left handle and the end, at 10, next to nothing; at
        // 1.5 s it counts 3 * 0.85^2 * 0.15 = 0.325125, which is beyond STEEPEST.
        {"an infinite slope over a long stretch",
         {0, 10, 20},
         {0, 10, 0},
         {USER, USER, USER},
         {INF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {},
         {{15, 0.135375 * 10 / 3 * STEEPEST}, {45, STEEPEST}}},
        // A bias that is no number is none: as "automatic".
        {"a bias that is no number",
         {0, 1, 2},
         {0, 10, 0},
         {AUTOMATIC, AUTOMATIC, AUTOMATIC},
         {0, NAN_, 0, 0, NAN_, NAN_, 0, 0, 0, 0, 0, 0},
         {},
         {{15, 6.25}, {45, 6.25}}},
        {"tension, continuity and bias that are no number",
         {0, 1, 2},
         {0, 10, 30},
         {TCB, TCB, TCB},
         {0, 0, 0, 0, NAN_, INF, -INF, 0, 0, 0, 0, 0},
         {},
         {}},
    };
    for (const CurveCase& curve : cases) {
        SCOPED_TRACE(curve.what);
        file = {};
        file.animate(file.layer(file.stack("Walk", 0, SPAN)), file.bone("Hip"), "Lcl Translation", 'X',
                     {curve.seconds, curve.values, 0, curve.data, curve.flags});
        loaded = load(file.binary());
        ASSERT_TRUE(loaded) << testing::PrintToString(log.lines());
        for (const auto& [frame, value] : curve.samples)
            EXPECT_NEAR(key(frame, 0).get_position().x, value, std::max(TOLERANCE, std::abs(value) * 1e-6))
                << "frame " << frame;
        for (uint32_t frame = 0; frame <= 90; ++frame)
            EXPECT_TRUE(std::isfinite(key(frame, 0).get_position().x)) << "frame " << frame;
    }
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// A sanitizer's allocator holds on to what is freed, and guards every block, so the process's size says little. Its
// hooks tell the bytes in use instead, whatever the allocator keeps besides.
extern "C" {
size_t __sanitizer_get_allocated_size(const volatile void* block);
int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                              void (*onFree)(const volatile void*));
}

constinit std::atomic<int64_t> bytesInUse = 0;
constinit std::atomic<int64_t> mostBytesInUse = 0;

void countMalloc(const volatile void*, size_t size) {
    const int64_t now = bytesInUse += static_cast<int64_t>(size);
    for (int64_t most = mostBytesInUse; now > most && !mostBytesInUse.compare_exchange_weak(most, now);) {
    }
}

void countFree(const volatile void* block) {
    bytesInUse -= static_cast<int64_t>(__sanitizer_get_allocated_size(block));
}

/// The most heap that has been in use since the last call, which forgets it. Blocks made before the first call may
/// be freed later, so only the difference of two calls means anything.
int64_t peakSinceLast() {
    [[maybe_unused]] static const int installed = __sanitizer_install_malloc_and_free_hooks(countMalloc, countFree);
    return mostBytesInUse.exchange(bytesInUse);
}
#else
/// The most memory that the process has held since the last call, which forgets it.
int64_t peakSinceLast() {
    malloc_trim(0);
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word && word != "VmHWM:") {
    }
    size_t kilobytes = 0;
    status >> kilobytes;
    std::ofstream("/proc/self/clear_refs") << "5";
    return static_cast<int64_t>(kilobytes) * 1024;
}
#endif

TEST_F(FBXCurveTest, FBX6KeysTakeAFewTimesTheMemoryOfTheirText) {
    constexpr int KEY_COUNT = 300'000;
    constexpr double MOST_PER_BYTE = 8.0;
    std::string text = kneeTake({int64_t{0}, 0.0, 'L'}).text();
    const size_t list = text.find("Key: 0, 0, L");
    ASSERT_NE(list, text.npos);
    std::string keys = "Key: ";
    const char* kinds[] = {"U,s,0.5,-0.25,n", "U,a,n", "L", "U,s,1.25,0.75,a,0.3333,0.5", "C,n"};
    for (int i = 0; i < KEY_COUNT; ++i)
        keys += concat(i == 0 ? "" : "\n,", int64_t(i) * 100'000, ",", i % 7, ",", kinds[i % 5]).c_str();
    text.replace(list, std::string_view("Key: 0, 0, L").size(), keys);

    peakSinceLast();
    const int64_t before = peakSinceLast();
    loaded = load(text);
    const int64_t peak = peakSinceLast();
    ASSERT_TRUE(loaded) << testing::PrintToString(log.lines());
    EXPECT_LT(double(peak - before), MOST_PER_BYTE * double(text.size())) << text.size() << " bytes";
}

} // namespace
} // namespace Zorvik::Test

/*
 * Covers the vector types, the color type and the face normal of a triangle. Much of it fixes
 * behaviour that differs between types: how equality treats small differences, what normalizing a
 * zero vector returns and whether it logs. Callers may depend on these differences, so making the
 * types uniform will break tests here.
 */
#include "core/String.h"
#include "core/math/FaceNormal.h"
#include "support/LogCapture.h"
#include "support/MathMatchers.h"
#include "support/RandomMath.h"

namespace Zorvik::Test {

// Meshes hand arrays of these to OpenGL, and scripts copy them as raw memory.
template <typename T, size_t COUNT>
constexpr bool IS_PLAIN_FLOATS = std::is_trivially_copyable_v<T> && sizeof(T) == COUNT * sizeof(float);
// Equal size rules out padding, extra members and a virtual table pointer, any of which would
// shift the floats in an array.
static_assert(IS_PLAIN_FLOATS<Vector2, 2> && IS_PLAIN_FLOATS<Vector3, 3> && IS_PLAIN_FLOATS<Vector4, 4> &&
              IS_PLAIN_FLOATS<Color, 4> && IS_PLAIN_FLOATS<Quaternion, 4> && IS_PLAIN_FLOATS<Matrix4x4, 16>);

TEST(Vector, ArithmeticIsPerComponent) {
    // The chain works on a itself because each operator returns a reference: (4, 6, 8), (8, 18,
    // 32), (6, 15, 28), (3, 3, 7), then (4, 4, 8).
    Vector3 a(1, 2, 3);
    ((((a += {3, 4, 5}) *= {2, 3, 4}) -= {2, 3, 4}) /= {2, 5, 4}) += 1;
    EXPECT_EQ(a, Vector3(4, 4, 8));
    EXPECT_EQ(-(2 * a - 1) / 2, Vector3(-3.5f, -3.5f, -7.5f));

    // Converting from a Vector3 drops z, so the 9 must not show up.
    Vector2 b(Vector3(1, 2, 9));
    ((((b += {3, 4}) *= {2, 3}) -= {2, 3}) /= {2, 3}) += 1;
    EXPECT_EQ(b, Vector2(4, 6));
    EXPECT_EQ(-(2 * b - 1) / 2, Vector2(-3.5f, -5.5f));
}

TEST(Vector, Measures) {
    EXPECT_EQ(Vector3(1, 2, 3).cross({4, 5, 7}), Vector3(-1, 5, -3));
    EXPECT_EQ(Vector3(1, 1, 1).distance({3, 4, 7}), 7);
    EXPECT_EQ(Vector2(1, 1).distance({4, 5}), 5);
    // w counts as well: 1 + 4 + 4 + 16 = 25.
    EXPECT_EQ(Vector4(1, 2, 2, 4).length(), 5);
    EXPECT_FLOAT_EQ(Vector3(1, 2, 6).avg(), 3);
    EXPECT_EQ(Vector2(1, 2).avg(), 1.5f);
    // The 3 is in a different place each time, and -4 shows that signed values are compared, not
    // magnitudes.
    for (const Vector3& v : {Vector3(3, 1, 2), Vector3(1, 3, 2), Vector3(2, -4, 3)})
        EXPECT_EQ(v.max(), 3) << v;
}

TEST(Vector, MinAndMaxWorkInPlace) {
    Vector3 a(1, 5, 9);
    // With an argument, min and max change the vector component by component. Without one, max
    // returns the largest component.
    a.min({4, 4, 4});
    a.max({2, 2, 5});
    EXPECT_EQ(a, Vector3(2, 4, 5));

    Vector2 b(1, 5);
    b.min({4, 4});
    b.max({2, 2});
    EXPECT_EQ(b, Vector2(2, 4));
    EXPECT_EQ(b.max(), 4);
}

TEST(Vector, OnlyVector4ComparesExactly) {
    EXPECT_EQ(Vector2(1e-7f, 0), Vector2());
    // A difference of exactly EPSILON already counts as unequal.
    EXPECT_NE(Vector2(0, EPSILON), Vector2());
    EXPECT_EQ(Vector3(0, 0, -1e-7f), Vector3());
    EXPECT_NE(Vector3(0, 0, -EPSILON), Vector3());
    // NaN fails every ordered comparison, so equality must ask for a difference below the
    // tolerance, not for the lack of one above it.
    EXPECT_NE(Vector3(NAN, 0, 0), Vector3());
    EXPECT_NE(Vector4(0, 0, 0, 1e-20f), Vector4());
}

TEST(Vector, NormalizesSilently) {
    LogCapture log;
    Vector3 a(0, 3, 4);
    a.normalize();
    EXPECT_EQ(a, Vector3(0, 0.6f, 0.8f));
    // Short vectors are still scaled up to length 1, here from 1e-5.
    EXPECT_EQ(Vector3(1e-5f, 0, 0).normalized(), Vector3::UNIT_X);
    EXPECT_EQ(Vector2(3e-5f, 4e-5f).normalized(), Vector2(0.6f, 0.8f));
    EXPECT_EQ(Vector2().normalized(), Vector2());
    EXPECT_TRUE(log.isEmpty());
}

TEST(Vector, EachNormalizationHasItsOwnAnswerForZero) {
    LogCapture log;
    // normalize() takes a length of 1e-4 for zero. It then sets x to 1 and leaves the other
    // components, so the result is not exactly a unit vector.
    Vector3 tiny(0, 1e-4f, 0);
    tiny.normalize();
    EXPECT_EQ(tiny, Vector3(1, 1e-4f, 0));
    // The copying version answers with Y, not X.
    EXPECT_EQ(Vector3().normalized(), Vector3::UNIT_Y);
    Vector4 zero;
    zero.normalize();
    EXPECT_EQ(zero, Vector4(1, 0, 0, 0));
    // One warning per call, in the order of the calls above.
    EXPECT_EQ(log.warnings(),
              (LogCapture::Lines{"Vector3:normalize: Vector has length 0!", "Vector3:normalized: Vector has length 0!",
                                 "Vector4:normalize: Vector has length 0!"}));
}

TEST(Vector, AngleIsDefinedForParallelAndZeroVectors) {
    EXPECT_FLOAT_EQ(Vector2(2, 0).angle({3, 3}), PI / 4);
    EXPECT_FLOAT_EQ(Vector4(2, 0, 0, 0).angle({0, 0, 0, 3}), PI / 2);
    EXPECT_EQ(Vector3().angle({1, 0, 0}), 0);
    RandomMath random;
    for (int i = 0; i < 200; ++i) {
        const Vector3 v = random.point(10);
        // Rounding can push the cosine past 1, where acos gives NaN. Near 1 acos is also steep: an
        // error of 1e-7 becomes about 4.5e-4 radians, hence the tolerance.
        EXPECT_NEAR(v.angle(v * 3), 0, 1e-3f);
        EXPECT_NEAR(v.angle(v * -3), PI, 1e-3f);
    }
}

TEST(Vector, RotationToTakesTheShortestArc) {
    const Vector3 from(0.6f, 0.8f, 0);
    // The two are perpendicular, so the axis is their cross product (0.8, -0.6, 0) and the angle a
    // quarter turn.
    EXPECT_QUAT_NEAR(from.rotationTo(Vector3::UNIT_Z), Quaternion({0.8f, -0.6f, 0}, PI / 2));

    LogCapture log;
    // For opposite vectors any perpendicular axis gives a shortest arc. The half turn about X is
    // the one chosen, with a warning.
    EXPECT_EQ(Vector3::UNIT_Z.rotationTo({0, 0, -1}), Quaternion(1, 0, 0, 0));
    EXPECT_EQ(log.warnings().size(), 1u);
}

TEST(Vector, Text) {
    EXPECT_EQ(Vector2(1, -2.5f).toString(), "{ X: 1 Y: -2.5}");
    EXPECT_EQ(Vector3(1, 2, 3).toString(), "{ X: 1 Y: 2 Z: 3}");
}

TEST(Color, FloatsAreMadePositiveAndCappedAndBytesAreScaled) {
    // The sign is dropped before capping, so -3 becomes 3 and then 1.
    Color color(-0.5f, 2.0f, 0.25f, -3.0f);
    EXPECT_EQ(components(color), (std::array{0.5f, 1.0f, 0.25f, 1.0f}));
    // The explicit types pick the byte version, which divides by 255: 51 becomes 0.2.
    color.setValue(uint8_t{255}, uint8_t{128}, uint8_t{0}, uint8_t{51});
    EXPECT_EQ(components(color), (std::array{1.0f, 0.50196081f, 0.0f, 0.2f}));
}

TEST(FaceNormal, FollowsTheWindingAndRefusesDegenerateTriangles) {
    const Vector3 p(1, 1, 1);
    Vector3 normal;
    // The edges from p are (2, 0, 0) and (3, 1, 0). Their cross product points along +Z, from
    // where the corners run counterclockwise.
    ASSERT_TRUE(computeFaceNormal(p, {3, 1, 1}, {4, 2, 1}, normal));
    EXPECT_EQ(normal, Vector3::UNIT_Z);

    // Refused in turn: corners in line on one side of p, in line on both sides, two equal corners,
    // and a triangle only 1e-4 wide.
    EXPECT_FALSE(computeFaceNormal(p, {2, 1, 1}, {3, 1, 1}, normal));
    EXPECT_FALSE(computeFaceNormal(p, {2, 1, 1}, {-3, 1, 1}, normal));
    EXPECT_FALSE(computeFaceNormal(p, p, {1, 1, 2}, normal));
    EXPECT_FALSE(computeFaceNormal(p, {1, 1, 2}, {1.0001f, 1, 1}, normal));
    // A refusal leaves the output as it was, so the normal from the first call is still there.
    EXPECT_EQ(normal, Vector3::UNIT_Z);
}

} // namespace Zorvik::Test

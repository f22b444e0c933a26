/*
 * Tests quaternions against independent formulas: Rodrigues' rotation, hand-worked products and
 * rotations built from known parts. Random rotations cover the general case, while fixed ones aim
 * at half turns, zero lengths and directions parallel to up, where a formula would divide by zero.
 * Since q and -q are the same rotation, some tests also fix which sign comes out.
 */
#include "support/LogCapture.h"
#include "support/MathMatchers.h"
#include "support/RandomMath.h"

namespace Zorvik::Test {

namespace {

Quaternion aboutZ(float angle) {
    return {Vector3::UNIT_Z, angle};
}

// The same rotation with all four components flipped, for tests in which the sign of the result
// matters.
Quaternion negated(const Quaternion& q) {
    return Quaternion(-1.0f * q);
}

} // namespace

TEST(Quaternion, RotatesLikeRodriguesFormula) {
    RandomMath random;
    for (int i = 0; i < 100; ++i) {
        const Vector3 axis = random.direction();
        const float angle = random.between(-TAU, TAU);
        const Vector3 v = random.point(2);
        const Vector3 expected =
            v * std::cos(angle) + axis.cross(v) * std::sin(angle) + axis * axis.dot(v) * (1 - std::cos(angle));

        // The axis is seven times too long, so the constructor has to normalize it.
        const Quaternion q(axis * 7, angle);
        EXPECT_VEC3_NEAR(q.rotVector3(v), expected);
        EXPECT_VEC3_NEAR(q.inverse().rotVector3(expected), v);
        const Matrix3x3 m = q.toMatrix3x3();
        // The columns are the images of the three axes, so weighting them with v must give the
        // rotated vector.
        EXPECT_VEC3_NEAR(m.column(0) * v.x + m.column(1) * v.y + m.column(2) * v.z, expected);
    }
}

TEST(Quaternion, HamiltonProduct) {
    const Quaternion a(2, 3, 4, 1);
    // For w: 1 * 5 - (2 * 6 + 3 * 7 + 4 * 8) = -60. The constructor taking two quaternions
    // multiplies them in the order given.
    EXPECT_EQ(Quaternion(a, {6, 7, 8, 5}), Quaternion(12, 30, 24, -60));
    EXPECT_EQ(a * Vector3(6, 7, 8), a * Quaternion(6, 7, 8, 0));
}

TEST(Quaternion, RotatingScalesByItsLengthAndDropsTinyVectors) {
    // Dividing by 0.5 gives length 2, and the result is 2 long, not 4: the length counts once, not
    // squared.
    EXPECT_VEC3_NEAR(Quaternion(aboutZ(PI / 2) / 0.5f).rotVector3({1, 0, 0}), {0, 2, 0});
    EXPECT_VEC3_NEAR(Quaternion().rotVector3({3e-4f, 0, 0}), {}, 0.0f);
}

TEST(Quaternion, WriteRotationNormalizesAndLeavesTheRestAlone) {
    // The 9s fill the rotation part, which must be overwritten. The numbers 1 to 7 sit in the last
    // row and the translation and must survive.
    Matrix4x4 matrix(9, 9, 9, 1, 9, 9, 9, 2, 9, 9, 9, 3, 4, 5, 6, 7);
    Quaternion(0, 0, 5, 5).writeRotation(matrix);
    EXPECT_MATRIX_NEAR(matrix, {0, 1, 0, 1, -1, 0, 0, 2, 0, 0, 1, 3, 4, 5, 6, 7});
}

TEST(Quaternion, ComesBackFromItsMatrixAlsoNearAHalfTurn) {
    RandomMath random;
    for (int i = 0; i < 500; ++i) {
        // Near a half turn w is almost 0, so dividing by it would ruin the other components.
        for (const float angle : {random.between(-3, 3), PI, PI + random.between(-1e-3f, 1e-3f)}) {
            const Quaternion q(random.direction(), angle);
            Quaternion back;
            back.fromMatrix3x3(q.toMatrix3x3());
            ASSERT_TRUE(isNear(back, q));
            // An angle of PI + 1e-3 has w = -5e-4, so the bound lets that through but not a
            // clearly negative w.
            ASSERT_GT(back.w, -1e-3f);
        }
    }
}

TEST(Quaternion, LookAtTurnsForwardOntoTheDirectionWithoutRoll) {
    // Forward is +Y, so looking along it is no rotation. A zero direction gives the identity too.
    EXPECT_EQ(Quaternion(Vector3(0, 5, 0)), Quaternion());
    EXPECT_EQ(Quaternion(Vector3::ZERO), Quaternion());

    RandomMath random;
    for (int i = 0; i < 200; ++i) {
        const Vector3 direction = random.direction();
        const Vector3 up = random.point(3);
        const Quaternion q(direction * 4, up);
        EXPECT_VEC3_NEAR(q.rotVector3(Vector3::UNIT_Y), direction);
        // X must land at right angles to both the direction and up, which rules out roll. The
        // cross product loses digits when the two are nearly parallel, hence the wider tolerance.
        EXPECT_VEC3_NEAR(q.rotVector3(Vector3::UNIT_X), direction.cross(up).normalized(), 1e-4f);
    }
}

TEST(Quaternion, LookAtAlongUpStillFacesTheDirection) {
    LogCapture log;
    EXPECT_VEC3_NEAR(Quaternion(Vector3::UNIT_Z).rotVector3(Vector3::UNIT_X), {0, -1, 0});

    RandomMath random;
    std::vector<Vector3> ups = {Vector3::UNIT_X, Vector3::UNIT_Y, Vector3::UNIT_Z, {0, 1, 1}, {1, 1, 1}};
    for (int i = 0; i < 200; ++i)
        ups.push_back(random.point(3));
    // Direction and up are parallel or opposite, so their cross product vanishes and cannot supply
    // a side axis. Roll is then arbitrary and only the facing is checked.
    for (const Vector3& up : ups)
        for (const Vector3& direction : {up, up * -3})
            EXPECT_VEC3_NEAR(Quaternion(direction, up).rotVector3(Vector3::UNIT_Y), direction.normalized());
    // Normalizing a zero Vector3 logs a warning, so an empty log also shows that the degenerate
    // case was caught before that.
    EXPECT_TRUE(log.isEmpty());
}

TEST(Quaternion, AxisAndAngle) {
    const struct {
        Quaternion rotation;
        Vector3 axis;
        float angle;
    } cases[] = {
        {{Vector3(0, 3, 4), 5.0f}, {0, 0.6f, 0.8f}, 5},
        {{}, {}, 0},
        {{0, 0, 0, 1 + EPSILON}, {}, 0},
        {{0, 0, 0, -1 - EPSILON}, {}, TAU},
    };
    // The last two cases have |w| just above 1, where acos gives NaN unless its argument is
    // clamped.
    for (const auto& expected : cases) {
        Vector3 axis;
        // No case expects -1, so an angle that is left unwritten shows up.
        float angle = -1;
        expected.rotation.getOrientation(axis, angle);
        EXPECT_VEC3_NEAR(axis, expected.axis);
        EXPECT_NEAR(angle, expected.angle, 1e-5f);
    }
}

TEST(Quaternion, SplitsIntoSwingAndTwist) {
    RandomMath random;
    Quaternion swing;
    Quaternion twist;
    for (int i = 0; i < 100; ++i) {
        // The cross product makes the axis horizontal, so the tilt holds no turn about Z and must
        // come back whole as the swing.
        const Quaternion tilt(random.direction().cross(Vector3::UNIT_Z), random.between(-3, 3));
        const Quaternion spin = aboutZ(random.between(-3, 3));
        Quaternion q;
        q.setOrientation(tilt, spin);
        q.getOrientation(swing, twist);
        EXPECT_QUAT_NEAR(swing, tilt);
        EXPECT_QUAT_NEAR(twist, spin);

        const Quaternion frame = random.rotation();
        // Conjugating by frame expresses the same rotation about turned axes, so splitting about
        // the turned Z must give both parts turned alike.
        const auto inFrame = [&](const Quaternion& r) { return frame * r * frame.inverse(); };
        inFrame(q).getOrientation(frame.rotVector3(Vector3::UNIT_Z), swing, twist);
        EXPECT_QUAT_NEAR(swing, inFrame(tilt));
        EXPECT_QUAT_NEAR(twist, inFrame(spin));
    }

    // With z and w both 0 there is nothing to normalize into a twist, so the swing takes the whole
    // rotation.
    const Quaternion halfTurn(0.6f, 0.8f, 0, 0);
    halfTurn.getOrientation(swing, twist);
    EXPECT_EQ(swing, halfTurn);
    EXPECT_EQ(twist, Quaternion());
}

TEST(Quaternion, SlerpKeepsConstantSpeedOnTheShorterArc) {
    for (const float t : {0.0f, 0.25f, 1.0f}) {
        EXPECT_VEC4_NEAR(aboutZ(1).slerp(aboutZ(3), t), aboutZ(1 + 2 * t));
        // The negated target lies on the longer arc. The result must equal the line above, with
        // the sign of the start.
        EXPECT_VEC4_NEAR(aboutZ(1).slerp(negated(aboutZ(3)), t), aboutZ(1 + 2 * t));
        // The half angle between these is 0.005, so its sine is a very small divisor.
        EXPECT_VEC4_NEAR(aboutZ(1).slerp(aboutZ(1.01f), t), aboutZ(1 + 0.01f * t));
        EXPECT_VEC4_NEAR(aboutZ(1).slerp(negated(aboutZ(1)), t), aboutZ(1));
    }
}

TEST(Quaternion, NlerpTakesTheSignOfItsTarget) {
    EXPECT_VEC4_NEAR(aboutZ(1).nlerp(aboutZ(3), 0.5f), aboutZ(2));
    EXPECT_VEC4_NEAR(aboutZ(1).nlerp(aboutZ(3), 0), aboutZ(1));
    // Here the start is flipped instead, unlike in slerp, so the result follows the target's sign.
    EXPECT_VEC4_NEAR(aboutZ(1).nlerp(negated(aboutZ(3)), 0.5f), negated(aboutZ(2)));
    const Quaternion zero(0, 0, 0, 0);
    EXPECT_EQ(zero.nlerp(zero, 0.3f), Quaternion());
}

} // namespace Zorvik::Test

/*
 * Checks a transform made of rotation, position and scale against its own matrix and hand-worked
 * points. Points are scaled, then rotated, then moved, and both transformPoint and the matrix must
 * agree on that after every kind of change. Composing and inverting match the matrices only under
 * a uniform scale, so the uneven case has its own expected numbers.
 */
#include "core/String.h"
#include "support/MathMatchers.h"
#include "support/RandomMath.h"

namespace Zorvik::Test {

namespace {

// Takes X to Y and Y to -X, which keeps the expected values easy to work out.
const Quaternion QUARTER_TURN(Vector3::UNIT_Z, PI / 2);

} // namespace

TEST(Transform, ScalesThenRotatesThenMoves) {
    const Transform t(Quaternion(0, 0, 5, 5), {10, 20, 30}, {2, 3, 4});
    // Scaling gives (2, 3, 4), the quarter turn (-3, 2, 4) and the move (7, 22, 34). The rotation
    // is passed in unnormalized.
    EXPECT_VEC3_NEAR(t.transformPoint({1, 1, 1}), {7, 22, 34});
    EXPECT_MATRIX_NEAR(t.getMatrix(), {0, 2, 0, 0, -3, 0, 0, 0, 0, 0, 4, 0, 10, 20, 30, 1});
    EXPECT_FALSE(t.isIdentity());
    EXPECT_TRUE(Transform::IDENTITY.isIdentity());
    EXPECT_TRUE(Transform(Quaternion(0, 0, 0, 0), {}).isIdentity());
}

TEST(Transform, MatrixFollowsEveryChange) {
    // One entry for each way of changing a transform. A new mutator needs an entry here, or a
    // matrix left stale by it goes unnoticed.
    void (*const changes[])(Transform&) = {
        [](Transform& t) { t.setPosition(1, 2, 3); },
        [](Transform& t) { t.translate(1, 2, 3); },
        [](Transform& t) { t.relTranslate(1, 2, 3); },
        [](Transform& t) { t.setRotation(1, 2, 3, 1); },
        [](Transform& t) { t.setRotation(QUARTER_TURN); },
        [](Transform& t) { t.rotate(1, 2, 3, 1); },
        [](Transform& t) { t.relRotate(1, 2, 3, 1); },
        [](Transform& t) { t.setScale(1, 2, 3); },
        [](Transform& t) { t.applyScale(2); },
        [](Transform& t) { t.editScale().y = 5; },
        [](Transform& t) { t *= t; },
        [](Transform& t) { t.invert(); },
        [](Transform& t) { t = t.inverse(); },
    };
    RandomMath random;
    const Vector3 point(1, -2, 3);
    for (const auto change : changes) {
        Transform t = random.transform(5);
        // Reading the matrix before the change matters: a matrix built at this point would be out
        // of date afterwards if the change failed to renew it.
        const Vector4 before = t.getMatrix() * Vector4(point, 1);
        change(t);
        const Vector4 after = t.getMatrix() * Vector4(point, 1);
        // Guards the check below, which would prove nothing if the change had no effect.
        EXPECT_NE(after, before);
        EXPECT_VEC4_NEAR(after, {t.transformPoint(point), 1}, 1e-4f);
    }
}

TEST(Transform, MovesAndTurnsInTheParentFrameOrItsOwn) {
    Transform outer(QUARTER_TURN, {1, 0, 0}, {2, 2, 2});
    Transform own = outer;
    outer.translate(0, 1, 0);
    outer.rotate(1, 0, 0, PI / 2);
    // Its own Y points to -X in the parent, so the position goes from (1, 0, 0) to the origin. The
    // scale of 2 does not stretch the step.
    own.relTranslate(0, 1, 0);
    own.relRotate(1, 0, 0, PI / 2);
    EXPECT_VEC3_NEAR(outer.get_position(), {1, 1, 0});
    EXPECT_VEC3_NEAR(outer.getRotationMatrix().column(1), {-1, 0, 0});
    EXPECT_VEC3_NEAR(own.get_position(), {0, 0, 0});
    EXPECT_VEC3_NEAR(own.getRotationMatrix().column(1), {0, 0, 1});
}

TEST(Transform, OnlyRelRotateKeepsTheLengthOfAQuaternion) {
    const Quaternion doubled(0, 0, 2, 0);
    Transform t;
    t.relRotate(doubled);
    EXPECT_EQ(t.get_quaternion(), doubled);
    // The product of the two doubled quaternions is (0, 0, 0, -4), which rotate brings back to
    // length 1.
    t.rotate(doubled);
    EXPECT_EQ(t.get_quaternion(), Quaternion(0, 0, 0, -1));
    t.setRotation(doubled);
    EXPECT_EQ(t.get_quaternion(), Quaternion(0, 0, 1, 0));
}

TEST(Transform, ComposesAndInvertsLikeItsMatrixUnderAUniformScale) {
    RandomMath random;
    for (int i = 0; i < 50; ++i) {
        Transform parent = random.transform(5);
        // An uneven parent scale over a rotated child gives a shear, which rotation, position and
        // scale cannot express. The child may keep its uneven scale.
        parent.setScale(random.between(0.5f, 2));
        const Transform local = random.transform(5);
        EXPECT_MATRIX_NEAR((parent * local).getMatrix(), parent.getMatrix() * local.getMatrix(), 1e-4f);
        EXPECT_MATRIX_NEAR(parent.inverse().getMatrix(), parent.getMatrix().inverse(), 1e-4f);
        Transform inPlace = parent;
        EXPECT_TRANSFORM_NEAR(inPlace *= local, parent * local);
    }
}

TEST(Transform, CompositionAndInverseScaleAfterRotating) {
    const Transform parent(QUARTER_TURN, {0, 6, 0}, {2, 1, 1});
    // The child's (1, 0, 0) is first turned to (0, 1, 0), where the X scale of 2 no longer reaches
    // it, giving 6 + 1 = 7.
    EXPECT_VEC3_NEAR((parent * Transform({}, {1, 0, 0})).get_position(), {0, 7, 0});
    // A point is scaled before it is turned, so the same input gives 6 + 2 = 8.
    EXPECT_VEC3_NEAR(parent.transformPoint({1, 0, 0}), {0, 8, 0});
    // (0, 6, 0) is turned back to (6, 0, 0), negated and halved by the inverse scale.
    EXPECT_TRANSFORM_NEAR(parent.inverse(), {QUARTER_TURN.inverse(), {-3, 0, 0}, {0.5f, 1, 1}});
}

TEST(Transform, ComparesTheRotationExactly) {
    // Position and scale may differ by 1e-8, whereas the same difference in the rotation counts on
    // the next line.
    EXPECT_EQ(Transform({}, {1e-8f, 0, 0}, {0, 1, 1}), Transform({}, {}, {1e-8f, 1, 1}));
    EXPECT_NE(Transform({1e-8f, 0, 0, 1}, {}), Transform());
    EXPECT_NE(Transform({}, {0, 0, 1e-6f}), Transform());
    EXPECT_NE(Transform({}, {}, {1, 1, 2}), Transform());
}

TEST(Transform, Text) {
    EXPECT_EQ(Transform({}, {1, 2, 3}, {4, 5, 6}).toString(),
              " Quaternion: { X: 0 Y: 0 Z: 0 W: 1 }{ Axis: { X: 0 Y: 0 Z: 0} Angle: 0"
              " P: { X: 1 Y: 2 Z: 3} S: { X: 4 Y: 5 Z: 6} }");
}

} // namespace Zorvik::Test

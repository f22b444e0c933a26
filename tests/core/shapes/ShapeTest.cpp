/*
 * Checks the shapes one by one: where update puts them, which bounds and corners they report and
 * how they take bad input. Expected values are worked by hand from small sizes and quarter turns.
 * Two things recur: whether repeated updates start from the local shape or add up, and whether a
 * clone carries its state along and then moves on its own.
 */
#include "core/shapes/Box.h"
#include "core/shapes/Frustum.h"
#include "core/shapes/Ray.h"
#include "core/shapes/Solid.h"
#include "core/shapes/Sphere.h"
#include "support/LogCapture.h"
#include "support/MathMatchers.h"

namespace Zorvik::Test {

namespace {

const Quaternion QUARTER_TURN(Vector3::UNIT_Z, PI / 2);

// The size is compared too, because the box stores it beside min and max and the two could drift
// apart.
void expectBounds(const Shape& shape, const Vector3& min, const Vector3& max) {
    AABox bounds;
    shape.getAABox(bounds);
    EXPECT_VEC3_NEAR(bounds.min, min);
    EXPECT_VEC3_NEAR(bounds.max, max);
    EXPECT_VEC3_NEAR(bounds.size, max - min);
}

void expectPoints(std::span<const Vector3> actual, const std::vector<Vector3>& expected) {
    // Stops this helper on a length mismatch, before the loop could index past the shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_VEC3_NEAR(actual[i], expected[i]) << "at " << i;
}

} // namespace

TEST(AABox, UpdateScalesTheLocalSizeAndIgnoresRotationAndMirroring) {
    AABox box(1, 2, 3);
    // The second pass shows that update starts from the local size: scaling the last result again
    // would give (4, 8, 12).
    for (int i = 0; i < 2; ++i) {
        box.update({QUARTER_TURN, {1, 2, 3}, {2, -2, 2}});
        expectBounds(box, {0, 0, 0}, {2, 4, 6});
    }
    // x changes fastest, then y, then z, so corner 5 is high in x and z and low in y.
    expectPoints(box.getCorners(),
                 {{0, 0, 0}, {2, 0, 0}, {0, 4, 0}, {2, 4, 0}, {0, 0, 6}, {2, 0, 6}, {0, 4, 6}, {2, 4, 6}});
}

TEST(Box, IsPlacedByItsOwnerAndItsOffset) {
    Box box(2, 4, 6);
    // The order is part of the check: the four corners at low y come first.
    expectPoints(box.getCorners(),
                 {{1, -2, 3}, {-1, -2, 3}, {-1, -2, -3}, {1, -2, -3}, {1, 2, 3}, {1, 2, -3}, {-1, 2, -3}, {-1, 2, 3}});

    box.setLocalTransform({{}, {0, 5, 0}, {2, 4, 6}});
    const std::unique_ptr<Shape> copy = box.clone();
    // The offset (0, 5, 0) is turned to (-5, 0, 0) and then moved up by 10. The turn also swaps
    // the extents 2 and 4.
    copy->update({QUARTER_TURN, {0, 0, 10}});
    expectBounds(*copy, {-7, -1, 7}, {-3, 1, 13});
    // Moving the copy left the original alone, and its offset took effect without an update.
    expectBounds(box, {-1, 3, -3}, {1, 7, 3});
}

TEST(Sphere, GrowsByTheLargestScaleWhateverItsSign) {
    Sphere sphere({1, 0, 0}, 2);
    const Transform placement(QUARTER_TURN, {0, 0, 10}, {2, -3, 1});
    for (int i = 0; i < 2; ++i) {
        sphere.update(placement);
        // The centre goes to (2, 0, 0), (0, 2, 0) and then (0, 2, 10), while the radius becomes 2
        // * |-3| = 6. Doing it twice must change nothing.
        expectBounds(sphere, {-6, -4, 4}, {6, 8, 16});
    }
    expectBounds(Sphere(placement), {-3, -3, 7}, {3, 3, 13});
}

TEST(Sphere, FitsPointsAboutTheCentreOfTheirBounds) {
    // All coordinates are negative, so a maximum that started from 0 would misplace the centre.
    // The average of the points would miss (-2, -2, -2) too.
    const Sphere fit = computeBoundingSphere(Array<Vector3>{{-3, -1, -1}, {-2, -1.5f, -2}, {-1, -3, -3}});
    EXPECT_EQ(fit.getCenter(), Vector3(-2, -2, -2));
    EXPECT_FLOAT_EQ(fit.getRadius(), std::sqrt(3.0f));
    expectBounds(computeBoundingSphere({}), {}, {});
}

TEST(Ray, UpdatesAccumulate) {
    Ray ray({1, 1, 1}, {2, 0, 0}, 5);
    // The direction's own length is only remembered. The ray still reaches 5 units, from x = 1 to
    // 6.
    EXPECT_EQ(ray.getMagnitude(), 2);
    expectBounds(ray, {1, 1, 1}, {6, 1, 1});

    ray.update({QUARTER_TURN, {9, 9, 9}});
    // Rotations add up to a half turn, but the position is replaced: the ray now starts at (3, 0,
    // 0) and runs 5 units towards -X.
    ray.update({QUARTER_TURN, {3, 0, 0}});
    expectBounds(ray, {-2, 0, 0}, {3, 0, 0});
    EXPECT_TRUE(ray.intersects(AABox()));
}

TEST(Ray, HasDefinedBoundsWhenInfinite) {
    AABox bounds;
    Ray({1, 2, 3}, {0, -1, 0}, INF_ZFLOAT).getAABox(bounds);
    // Only the axis the ray runs along becomes unbounded; where the direction is 0 the bounds must
    // keep the origin's 1 and 3.
    EXPECT_EQ(components(bounds.min), (std::array{1.0f, -INF_ZFLOAT, 3.0f}));
    EXPECT_EQ(bounds.max, Vector3(1, 2, 3));
}

TEST(Convex, MergesParallelFaces) {
    Convex cube = Solid::cube().toConvex();
    // Six faces share three directions, so each entry holds the range between two opposite faces.
    ASSERT_EQ(cube.getNormals().size(), 3u);
    for (const Convex::Normal& face : cube.getNormals())
        EXPECT_EQ(Vector2(face.min, face.max), Vector2(-0.5f, 0.5f));

    const Transform placement({}, {10, 0, 0}, {2, 4, 6});
    cube.update(placement);
    EXPECT_EQ(cube.getNormals().size(), 3u);
    // The axis is not normalized: x + y runs from 9 - 2 to 11 + 2.
    EXPECT_EQ(cube.project({1, 1, 0}), Vector2(7, 13));
    EXPECT_EQ(cube.getTransform(), placement);
    expectBounds(*cube.clone(), {9, -2, -3}, {11, 2, 3});
}

TEST(Convex, ReportsABadIndexAndGoesOn) {
    LogCapture log;
    // Two vertices allow only the indices 0 and 1. The 7 is reported once, and the bounds still
    // span both vertices.
    const Convex broken({{1, 0, 0}, {0, 1, 0}}, {0, 1, 7, 0});
    EXPECT_EQ(log.errors(), LogCapture::Lines{"Array index out of range!"});
    expectBounds(broken, {0, 0, 0}, {1, 1, 0});
}

TEST(Pyramid, OpensAlongYAndFollowsTheScale) {
    Pyramid pyramid;
    pyramid.set(2, PI / 4, std::atan(0.5f));
    // The apex is at the origin and comes first. Angles are measured from the Y axis, so the half
    // widths are 2 * tan: 2 in x and 1 in z.
    expectPoints(pyramid.getWorldVertices(), {{0, 0, 0}, {2, 2, 1}, {2, 2, -1}, {-2, 2, -1}, {-2, 2, 1}});
    EXPECT_EQ(pyramid.getNormals().size(), 5u);

    pyramid.update({{}, {}, {1, 2, 4}});
    EXPECT_FLOAT_EQ(pyramid.getHeight(), 4);
    // The half width in x stays 2 while the height doubles to 4, which gives 2 / 4. In z it
    // becomes 4, which gives 4 / 4.
    EXPECT_FLOAT_EQ(pyramid.getTopAngle1(), std::atan(0.5f));
    EXPECT_FLOAT_EQ(pyramid.getTopAngle2(), PI / 4);
}

TEST(Pyramid, ReportsBadAnglesAndUsesThem) {
    LogCapture log;
    Pyramid pyramid;
    pyramid.set(1, PI / 2, 0);
    pyramid.set(1, 0, 3 * PI / 4);
    EXPECT_EQ(log.errors(), (LogCapture::Lines{"Pyramid: topAngle1 is >= 90.0f!", "Pyramid: topAngle2 is 0!",
                                               "Pyramid: topAngle1 is 0!", "Pyramid: topAngle2 is >= 90.0f!"}));
    // The second call replaced the first. tan(0) leaves no width in x, and tan(3 * PI / 4) = -1
    // still spans -1 to 1 in z.
    expectBounds(pyramid, {0, 0, -1}, {0, 1, 1});
}

TEST(Frustum, IgnoresScaleAndHasNoNearPlane) {
    Frustum frustum;
    expectBounds(frustum, {-0.5f, 0, -0.5f}, {0.5f, 0.5f, 0.5f});

    frustum.set(1, 10, PI / 4, PI / 4);
    const std::unique_ptr<Shape> copy = frustum.clone();
    // The scale of 5 must have no effect: the bounds stay at 10 and do not become 50.
    copy->update({{}, {}, {5, 5, 5}});
    expectBounds(*copy, {-10, 0, -10}, {10, 10, 10});
    // The sphere lies at 0.2, well before the near distance of 1, and is still hit. That distance
    // is only stored and passed on to the clone.
    EXPECT_TRUE(copy->intersects(Sphere({0, 0.2f, 0}, 0.01f)));
    EXPECT_EQ(static_cast<const Frustum&>(*copy).getNearDistance(), 1);
}

} // namespace Zorvik::Test

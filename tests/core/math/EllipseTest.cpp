/*
 * Checks how an ellipse pulls an outside point onto its edge and what it does with input it cannot
 * use. The edge points are picked first and then pushed outward, so the expected answers need no
 * second solver.
 */
#include "core/math/Ellipse.h"

#include "support/LogCapture.h"
#include "support/MathMatchers.h"
#include "support/RandomMath.h"

namespace Zorvik::Test {

TEST(Ellipse, MovesAnOutsidePointBackAlongTheNormal) {
    RandomMath random;
    for (int i = 0; i < 200; ++i) {
        const Vector2 radii(random.between(0.02f, 1), random.between(0.02f, 1));
        const float angle = random.between(0, TAU);
        const Vector2 onCircle(std::cos(angle), std::sin(angle));
        const Vector2 onEdge = onCircle * radii;
        // (cos / a, sin / b) is parallel to the gradient of the ellipse equation, so a point
        // pushed outward along it has onEdge as its nearest edge point.
        Vector2 point = onEdge + (onCircle / radii).normalized() * random.between(0.01f, 1);
        EXPECT_TRUE(Ellipse(radii.x, radii.y).closestPoint(point.x, point.y, 50));
        EXPECT_VEC2_NEAR(point, onEdge);
    }
}

TEST(Ellipse, LeavesAPointThatIsInsideOrHasNoIterations) {
    const Ellipse ellipse(0.5f, 0.25f);
    // In turn: inside, as 0.04 + 0.16 is below 1; exactly on the edge; outside, but with no
    // iterations allowed.
    for (const auto& [start, iterations] : {std::pair{Vector2(0.1f, 0.1f), 50}, {{0.5f, 0}, 50}, {{1, 1}, 0}}) {
        Vector2 point = start;
        EXPECT_FALSE(ellipse.closestPoint(point.x, point.y, iterations));
        EXPECT_EQ(point, start);
    }
}

TEST(Ellipse, ReportsBadRadiiAndKeepsThem) {
    LogCapture log;
    Ellipse ellipse(1, 1);
    // Both radii are reported, the horizontal one first, and both are stored all the same.
    ellipse.setBounds(0, 1.5f);
    EXPECT_EQ(log.errors(), (LogCapture::Lines{"Ellipse::setBounds: Invalid horizontal radius",
                                               "Ellipse::setBounds: Invalid vertical radius"}));
    EXPECT_EQ(ellipse.getHorizontalRadius(), 0);
    EXPECT_EQ(ellipse.getVerticalRadius(), 1.5f);
}

} // namespace Zorvik::Test

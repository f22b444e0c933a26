/*
 * Moves a point from outside an ellipse to the nearest point of its edge, by solving iteratively
 * for one unknown. The radii are those last stored, valid or not.
 */
#include "core/math/Ellipse.h"

#include "core/Log.h"
#include "core/math/Vector2.h"

namespace Zorvik {

namespace {

constexpr float EDGE_TOLERANCE = 10.0f * EPSILON;

bool isValidRadius(float radius) {
    return radius > 0.0f && radius <= 1.0f;
}

} // namespace

void Ellipse::setBounds(float horizontal, float vertical) {
    if (!isValidRadius(horizontal))
        logError("Ellipse::setBounds: Invalid horizontal radius");
    if (!isValidRadius(vertical))
        logError("Ellipse::setBounds: Invalid vertical radius");
    horizontalRadius = horizontal;
    verticalRadius = vertical;
}

bool Ellipse::closestPoint(float& x, float& y, uint32_t maxIterations) const {
    const Vector2 point(x, y);
    const Vector2 radii(horizontalRadius, verticalRadius);
    // The negated test also returns false for a NaN coordinate, leaving the point as it was.
    if (!((point / radii).length2() > 1.0f))
        return false;

    // The nearest point is point · radii² / (radii² + λ), for the λ that puts it on the edge. Newton's method
    // approaches that λ from below.
    const Vector2 radii2 = radii * radii;
    float lambda = 0.0f;
    for (uint32_t i = 0; i < maxIterations; ++i) {
        const Vector2 denominator = radii2 + lambda;
        const Vector2 onUnitCircle = radii * point / denominator;
        const float excess = onUnitCircle.length2() - 1.0f;
        if (!(excess > EDGE_TOLERANCE))
            break;
        // With both radii 1 and the point (2, 0), the excess is 3 and the divisor 8, so the first
        // step takes lambda to 0.375, on its way to 1.
        lambda += excess / (2.0f * onUnitCircle.dot(onUnitCircle / denominator));
    }

    // When the iterations run out early, lambda is still too small and the result lies slightly
    // outside the edge.
    const Vector2 nearest = radii2 / (radii2 + lambda) * point;
    x = nearest.x;
    y = nearest.y;
    return x != point.x || y != point.y;
}

} // namespace Zorvik

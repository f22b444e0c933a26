#pragma once

#include <cstdint>

namespace Zorvik {

/// An axis-aligned ellipse about the origin, which bounds the swing of a joint.
class Ellipse {
public:
    Ellipse() = default;
    Ellipse(float horizontal, float vertical) { setBounds(horizontal, vertical); }

    /// A radius outside (0, 1] logs an error and is kept all the same.
    void setBounds(float horizontal, float vertical);
    [[nodiscard]] float getHorizontalRadius() const { return horizontalRadius; }
    [[nodiscard]] float getVerticalRadius() const { return verticalRadius; }

    /// Moves a point that lies outside onto the nearest point of the edge, and tells whether it moved.
    bool closestPoint(float& x, float& y, uint32_t maxIterations) const;

private:
    float horizontalRadius = 1.0f;
    float verticalRadius = 1.0f;
};

} // namespace Zorvik

#pragma once

#include "core/math/Vector3.h"
#include "core/shapes/Shape.h"

namespace Zorvik {

/// A segment from an origin along a direction, or a half-line when its length is INF_ZFLOAT.
class Ray final : public Shape {
public:
    /// The direction may have any length but 0. `length` is in world units.
    Ray(const Vector3& origin, const Vector3& direction, float length);

    [[nodiscard]] const Vector3& getOrigin() const { return origin; }
    /// Of unit length.
    [[nodiscard]] const Vector3& getDirection() const { return direction; }
    /// 1 / each component of the direction; infinite where that is 0.
    [[nodiscard]] const Vector3& getReciprocalDirection() const { return reciprocalDirection; }
    [[nodiscard]] float getLength() const { return length; }
    /// The length of the direction that the constructor was given.
    [[nodiscard]] float getMagnitude() const { return magnitude; }

    /// Moves the origin to the position and turns the current direction, so successive updates accumulate.
    void update(const Transform& transform) override;
    /// With AABox and Sphere. An infinite ray also hits a sphere behind its origin.
    [[nodiscard]] bool intersects(const Shape& other) const override;
    /// Always false, without a warning.
    [[nodiscard]] bool contains(const Shape&) const override { return false; }
    void getAABox(AABox& out) const override;
    [[nodiscard]] std::unique_ptr<Shape> clone() const override { return cloneOf(*this); }

private:
    void setDirection(const Vector3& unit);

    Vector3 origin;
    Vector3 direction;
    Vector3 reciprocalDirection;
    float length;
    float magnitude;
};

} // namespace Zorvik

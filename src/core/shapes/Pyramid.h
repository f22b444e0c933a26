#pragma once

#include "core/shapes/Convex.h"

namespace Zorvik {

/// Opens along +Y from its apex at the origin. Vertex 0 is the apex, and 1 to 4 go round the rectangular base.
class Pyramid : public Convex {
public:
    /// Of height 1, with both half-angles π/4.
    Pyramid() : Pyramid(ShapeType::Pyramid, 1.0f) {}

    /// The half-angles at the apex, toward X and toward Z. One that is 0, or π/2 or more, logs an error and is used
    /// all the same.
    void set(float height, float angle1, float angle2);

    void update(const Transform& placement) override;
    [[nodiscard]] std::unique_ptr<Shape> clone() const override { return cloneOf(*this); }

    // These five describe the world form, so they follow the scale of the last update.
    [[nodiscard]] float getTopAngle1() const { return topAngle1; }
    [[nodiscard]] float getTopAngle2() const { return topAngle2; }
    [[nodiscard]] float getHalfWidth() const { return worldExtent.x; }
    [[nodiscard]] float getHeight() const { return worldExtent.y; }
    [[nodiscard]] float getHalfDepth() const { return worldExtent.z; }

protected:
    Pyramid(ShapeType type, float height);

private:
    float topAngle1 = 0.0f;
    float topAngle2 = 0.0f;
    // Half width, height and half depth.
    Vector3 worldExtent;
    Vector3 localExtent;
};

} // namespace Zorvik

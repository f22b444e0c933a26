#pragma once

#include "core/shapes/Pyramid.h"

namespace Zorvik {

/// A camera's view volume. It reaches all the way to the apex: the near distance is only kept for its owner.
class Frustum final : public Pyramid {
public:
    /// Of height 0.5, with both half-angles π/4.
    Frustum() : Pyramid(ShapeType::Frustum, 0.5f) {}

    void set(float zNear, float height, float angle1, float angle2) {
        Pyramid::set(height, angle1, angle2);
        nearDistance = zNear;
    }
    [[nodiscard]] float getNearDistance() const { return nearDistance; }

    /// Ignores the scale.
    void update(const Transform& placement) override {
        Transform unscaled = placement;
        unscaled.setScale(1.0f);
        Pyramid::update(unscaled);
    }
    [[nodiscard]] std::unique_ptr<Shape> clone() const override { return cloneOf(*this); }

private:
    float nearDistance = 0.5f;
};

} // namespace Zorvik

#pragma once

#include "render/Collector.h"
#include "render/Projection.h"

namespace Zorvik {

/// A point of view and what it sees, for one frame.
struct RenderCamera {
    /// The scale of `placement` has no effect on what is seen.
    RenderCamera(const Transform& placement, const Projection& projection, DrawingState& state)
        : transform(placement.get_quaternion(), placement.get_position()), view(transform.inverse().getMatrix()),
          projection(projection), viewProjection(projection.matrix * view), collector(state) {}

    Transform transform;
    Matrix4x4 view; ///< From the world to the camera's frame.
    Projection projection;
    Matrix4x4 viewProjection;

    Collector collector;
    Collector* pickCollector = nullptr; ///< What the picking rays touch, if there are any.
    RenderSurface* screen = nullptr;    ///< The screen triangle with the camera's look-up material, if it has one.
    Camera* camera = nullptr;           ///< Valid only while the frame is being collected.
};

} // namespace Zorvik

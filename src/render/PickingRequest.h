#pragma once

#include "core/math/Vector3.h"
#include "core/shapes/Ray.h"
#include "render/Canvas.h"
#include "scene/Object.h"
#include "scene/Scene.h"

#include <boost/function.hpp>

namespace Zorvik {

/// A question about one pixel of a viewport. The canvas files it; the renderer adds the rays and the answer to its
/// copy.
struct PickingRequest {
    /// Tells the callback the answer as it stands.
    void deliver() const { callback(scene.get(), object.get(), position, normal); }

    PickingCallbackFn callback;
    uint32_t x = 0; ///< From the viewport's left edge; at most its width, which is one past the last pixel.
    uint32_t y = 0; ///< From the viewport's bottom edge; at most its height.
    Array<zPair<uint32_t, Ray>> rays; ///< By camera index.
    float ndcX = 0.0f;
    float ndcY = 0.0f;

    SharedPtr<Scene> scene;
    SharedPtr<Object> object;
    Vector3 position;
    Vector3 normal = Vector3::UNIT_Y;
};

} // namespace Zorvik

#pragma once

#include "core/Map.h"
#include "core/math/Color.h"
#include "render/Camera.h"

namespace Zorvik {

/// A rectangle of a canvas, and the cameras that draw into it, layer over layer.
class Viewport : public zRefBase {
public:
    using Cameras = Map<uint32_t, SharedPtr<Camera>>;

    Viewport() = default;
    Viewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height);

    /// Replaces the camera of that layer. Null changes nothing.
    void addCamera(uint32_t layer, Camera* camera);
    [[nodiscard]] Camera* getCamera(uint32_t layer) const;

    /// Removes the camera from all its layers.
    void removeCamera(const Camera* camera);

    /// In ascending order of layer.
    [[nodiscard]] const Cameras& getCameras() const { return cameras; }

    void enableClear() { clearEnabled = true; }
    void enableClear(const Color& color);
    void disableClear() { clearEnabled = false; }

    // In pixels, from the canvas's lower left corner.
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;

    uint32_t index = 0; ///< In the canvas that it was last added to.
    bool clearEnabled = false;
    Color clearColor;

private:
    Cameras cameras;
};

} // namespace Zorvik

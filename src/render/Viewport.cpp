/*
 * Keeps a viewport's cameras in a map that is sorted again after each insertion, which is what
 * puts them in order of layer.
 */
#include "render/Viewport.h"

namespace Zorvik {

Viewport::Viewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height)
    : x(x), y(y), width(width), height(height) {}

void Viewport::addCamera(uint32_t layer, Camera* camera) {
    if (!camera)
        return;
    cameras.insert(layer, camera);
    cameras.sort();
}

Camera* Viewport::getCamera(uint32_t layer) const {
    const SharedPtr<Camera>* camera = cameras.get(layer);
    return camera ? camera->get() : nullptr;
}

void Viewport::removeCamera(const Camera* camera) {
    // Counts down, so that a removal doesn't shift the entries that are still to be checked.
    for (uint32_t i = cameras.count(); i-- > 0;)
        if (cameras.valueAt(i) == camera)
            cameras.removeAt(i);
}

void Viewport::enableClear(const Color& color) {
    clearEnabled = true;
    clearColor = color;
}

} // namespace Zorvik

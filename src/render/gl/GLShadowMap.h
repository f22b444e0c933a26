#pragma once

#include "render/gl/GLRenderTarget.h"

namespace Zorvik {

class ShadowMap;

/// The depth textures of a shadow map, each in a target of its own: one for a spot light, or one for each cascade.
class GLShadowMap : public GPUObject {
public:
    GLShadowMap(const ShadowMap& source, uint32_t layerCount);

    [[nodiscard]] const GLRenderTarget& getLayer(uint32_t index) const { return *layers[index]; }

private:
    Array<SharedPtr<GLRenderTarget>> layers;
};

} // namespace Zorvik

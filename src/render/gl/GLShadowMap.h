#pragma once

#include "render/gl/GLRenderTarget.h"

namespace Zorvik {

class CascadedShadowMap;
class ShadowMap;

/// The depth textures of a shadow map, each in a target of its own. A spot light's has one such layer.
class GLShadowMap : public GPUObject {
public:
    explicit GLShadowMap(const ShadowMap& source) : GLShadowMap(source, 1) {}

    [[nodiscard]] const GLRenderTarget& getLayer(uint32_t index) const { return *layers[index]; }

protected:
    GLShadowMap(const ShadowMap& source, uint32_t layerCount);

private:
    Array<SharedPtr<GLRenderTarget>> layers;
};

/// Has a layer for each cascade, the nearest first.
class GLCascadedShadowMap final : public GLShadowMap {
public:
    explicit GLCascadedShadowMap(const CascadedShadowMap& source);
};

} // namespace Zorvik

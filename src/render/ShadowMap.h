#pragma once

#include "render/Camera.h"
#include "render/GPUObject.h"

namespace Zorvik {

class SpotLight;

/// The size of a light's shadow map, in texels. A copy gets a GPU object of its own.
class ShadowMap : public zRefBase {
public:
    ShadowMap(uint32_t width, uint32_t height) : width(width), height(height) {}
    ShadowMap(const ShadowMap& other) : ShadowMap(other.width, other.height) {}

    const uint32_t width;
    const uint32_t height;
    GPUHandle gpuHandle;
};

class CascadedShadowMap : public ShadowMap {
public:
    CascadedShadowMap(uint32_t width, uint32_t height, uint32_t cascadeCount)
        : ShadowMap(width, height), cascadeCount(cascadeCount) {}

    const uint32_t cascadeCount;
};

class SpotShadowMap : public ShadowMap {
public:
    /// The camera follows `light` from now on.
    SpotShadowMap(SpotLight& light, uint32_t width, uint32_t height);
    SpotShadowMap(const SpotShadowMap&) = delete;

    /// Makes the camera see the light's cone as it is now.
    void fitTo(const SpotLight& light);

    const SharedPtr<Camera> camera;
};

} // namespace Zorvik

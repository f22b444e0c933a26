/*
 * Declares the cache that fills GPU handles with OpenGL objects, behind an interface that names no
 * OpenGL type.
 */
#pragma once

#include "render/Cache.h"

namespace Zorvik {

class ShaderSet;

// Its functions may be called again for the same resource: whatever has a live object is kept.
class GLCache final : public Cache {
public:
    void prepareSurface(Surface& surface, CallQueue* releaseQueue) override;
    void prepareMaterial(Material& material, CallQueue* releaseQueue) override;
    void prepareShadowMap(ShadowMap& map, CallQueue* releaseQueue) override;
    void prepareRenderTexture(RenderTexture& texture, CallQueue* releaseQueue) override;
    void prepareCascadedShadowMap(CascadedShadowMap& map, CallQueue* releaseQueue) override;

private:
    // Reached through `prepareMaterial`, for sets that are not ready.
    void prepareShaderSet(ShaderSet& set, CallQueue* releaseQueue);

    /// Gives `handle` a new T, unless it has an object.
    template <class T, class... Args>
    void prepare(GPUHandle& handle, CallQueue* releaseQueue, Args&&... args);
};

} // namespace Zorvik

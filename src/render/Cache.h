#pragma once

#include "render/GPUObject.h"

namespace Zorvik {

class CascadedShadowMap;
class Material;
class RenderTexture;
class ShadowMap;
class Surface;

/// A link of a cache's list, and the owner of one GPU object.
struct CacheEntry {
    SharedPtr<GPUObject> object;
    CacheEntry* next = nullptr; ///< The next older entry.
    CacheEntry* prev = nullptr;
};

/// Makes GPU objects on first use and keeps them. Everything but `releaseCacheEntry` runs where the device's context
/// is current. A release queue must outlive the objects that were added with it.
class Cache : public zBase {
public:
    Cache() = default;
    Cache(const Cache&) = delete;
    Cache& operator=(const Cache&) = delete;
    ~Cache() override;

    virtual void prepareSurface(Surface& surface, CallQueue* releaseQueue) = 0;
    virtual void prepareMaterial(Material& material, CallQueue* releaseQueue) = 0;
    virtual void prepareShadowMap(ShadowMap& map, CallQueue* releaseQueue) = 0;
    virtual void prepareRenderTexture(RenderTexture& texture, CallQueue* releaseQueue) = 0;
    virtual void prepareCascadedShadowMap(CascadedShadowMap& map, CallQueue* releaseQueue) = 0;

    /// Keeps `object` until `releaseAll`.
    void add(GPUObject* object);

    /// Points `handle` at `object`, and keeps that until the handle has died and `releaseQueue` has been drained.
    /// Without a queue the object goes with the handle.
    void add(GPUObject* object, GPUHandle& handle, CallQueue* releaseQueue);

    /// Releases every object, the newest first. Their resources are prepared anew when they are next drawn.
    void releaseAll();

    /// Takes `object` out of its cache when `releaseQueue` is next drained, or at once without a queue. Any thread.
    static void releaseCacheEntry(const WeakPtr<GPUObject>& object, CallQueue* releaseQueue);

private:
    static void unlinkAndFree(CacheEntry* entry);

    CacheEntry anchor;
};

} // namespace Zorvik

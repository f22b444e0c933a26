#pragma once

#include "core/SharedPtr.h"

namespace Zorvik {

class CallQueue;
struct CacheEntry;

/// The device's counterpart of a resource. It is made and destroyed only where the device's context is current.
class GPUObject : public zRefBase {
private:
    friend class Cache;

    CacheEntry* cacheEntry = nullptr;
};

/// A resource's weak view of its GPU object. The object belongs to a `Cache`; when the handle that the cache filled
/// dies, on whatever thread, it has the object released through the cache's queue.
class GPUHandle {
public:
    GPUHandle() = default;
    GPUHandle(const GPUHandle&) = delete;
    GPUHandle& operator=(const GPUHandle&) = delete;
    ~GPUHandle();

    /// Refers to an object that something else keeps and releases, such as the texture inside a render target.
    void observe(GPUObject* target);

    [[nodiscard]] bool isLive() const { return object.get() != nullptr; }

    /// The object as the class that the device made for this kind of resource, or null.
    template <class T = GPUObject>
    [[nodiscard]] T* get() const {
        return static_cast<T*>(object.get());
    }

private:
    friend class Cache;

    WeakPtr<GPUObject> object;
    CallQueue* releaseQueue = nullptr;
    bool releasesObject = false;
};

} // namespace Zorvik

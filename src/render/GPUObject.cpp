/*
 * Lets a dying handle release its GPU object if that still lives, unless the handle merely
 * observes it.
 */
#include "render/GPUObject.h"

#include "render/Cache.h"

namespace Zorvik {

GPUHandle::~GPUHandle() {
    if (releasesObject && isLive())
        Cache::releaseCacheEntry(object, releaseQueue);
}

void GPUHandle::observe(GPUObject* target) {
    object = WeakPtr<GPUObject>(target);
    releasesObject = false;
}

} // namespace Zorvik

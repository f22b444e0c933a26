/*
 * Keeps GPU objects alive in a doubly linked list headed by `anchor`, and frees them all together
 * or one by one, through a queue if given.
 */
#include "render/Cache.h"

#include "runtime/CallQueue.h"

namespace Zorvik {

Cache::~Cache() {
    releaseAll();
}

void Cache::add(GPUObject* object) {
    auto* entry = new CacheEntry{SharedPtr<GPUObject>(object), anchor.next, &anchor};
    if (entry->next)
        entry->next->prev = entry;
    anchor.next = entry;
    object->cacheEntry = entry;
}

void Cache::add(GPUObject* object, GPUHandle& handle, CallQueue* releaseQueue) {
    add(object);
    handle.observe(object);
    handle.releaseQueue = releaseQueue;
    handle.releasesObject = true;
}

void Cache::releaseAll() {
    while (anchor.next)
        unlinkAndFree(anchor.next);
}

void Cache::releaseCacheEntry(const WeakPtr<GPUObject>& object, CallQueue* releaseQueue) {
    // The call holds the object weakly: the cache may be emptied before the queue is drained.
    const auto release = [object] {
        // `releaseAll` may have cleared `cacheEntry` while others still hold the object; the check
        // avoids freeing an entry twice.
        if (const GPUObject* live = object.get(); live && live->cacheEntry)
            unlinkAndFree(live->cacheEntry);
    };
    if (releaseQueue)
        releaseQueue->post(release);
    else
        release();
}

void Cache::unlinkAndFree(CacheEntry* entry) {
    entry->prev->next = entry->next;
    if (entry->next)
        entry->next->prev = entry->prev;
    // Must precede the delete, which drops the entry's reference and may destroy the object.
    entry->object->cacheEntry = nullptr;
    delete entry;
}

} // namespace Zorvik

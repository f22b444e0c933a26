/*
 * Allocates counted objects behind a control block and ends the lives of both. The last strong
 * release destroys the object, whose `operator delete` drops the object's own weak share, and the
 * last weak share to go frees the block. Both counts sit in one atomic word, strong in the low
 * half and weak in the high half, so a strong reference changes both in one step.
 */
#include "core/zRefBase.h"

#include "core/Log.h"
#include "core/Memory.h"
#include "core/SharedPtr.h"

#include <new>
#include <utility>

namespace Zorvik {

static_assert(sizeof(RefCount) == 16);

namespace {

void reportIfDangerous(uint32_t count) {
    if (count == RefCount::DANGEROUS_COUNT)
        logError("Refcount dangerously high!");
}

} // namespace

void* zRefBase::operator new(size_t size) noexcept {
    auto* block = static_cast<char*>(engineMalloc(sizeof(RefCount) + size));
    // As this operator is `noexcept`, null makes the `new` expression skip the constructor and
    // yield null.
    if (!block)
        return nullptr;
    void* object = block + sizeof(RefCount);
    ::new (block) RefCount(static_cast<zRefBase*>(object));
    return object;
}

void zRefBase::operator delete(void* object, size_t) noexcept {
    if (!object)
        return;
    RefCount* header = getRefCount(static_cast<zRefBase*>(object));
    // A plain `delete` doesn't pass through `destroyObject`, so the pointer is cleared here as
    // well.
    header->object = nullptr;
    header->releaseWeak();
}

bool RefCount::tryAddShared() {
    uint64_t word = counts.load(std::memory_order_relaxed);
    do {
        // Checked again after a failed exchange, which reloads `word`, so a strong count that has
        // dropped to 0 is never raised.
        if (strongOf(word) == 0)
            return false;
    } while (!counts.compare_exchange_weak(word, word + SHARED, std::memory_order_acq_rel, std::memory_order_relaxed));
    checkLimits(word + SHARED);
    return true;
}

void RefCount::addWeak() {
    const uint32_t before = weakOf(counts.fetch_add(WEAK, std::memory_order_relaxed));
    // The object's own share makes the old value the new number of references.
    reportIfDangerous(before);
}

void RefCount::releaseWeak() {
    // The old word equals `WEAK` only when one weak share and no strong one was left.
    if (counts.fetch_sub(WEAK, std::memory_order_acq_rel) == WEAK)
        engineFree(this);
}

uint32_t RefCount::weakCount() const {
    return weakOf(counts.load(std::memory_order_acquire)) - (object ? 1 : 0);
}

// Each strong reference is also a weak one beside the object's share, so 32768 strong ones put the
// high half at 32769 or more. That is why `checkLimits` tests the high half alone.
void RefCount::reportLimits(uint64_t word) {
    reportIfDangerous(strongOf(word));
    reportIfDangerous(weakOf(word) - 1);
}

void RefCount::destroyObject() {
    // A reference that comes and goes during the destructor finds null here, and destroys nothing.
    delete std::exchange(object, nullptr);
}

void Detail::reportCorruptHeader() {
    logError("Possible memory corruption!");
}

void Detail::reportNullDereference() {
    logError("Cannot dereference smartpointer: Contained pointer is NULL");
}

} // namespace Zorvik

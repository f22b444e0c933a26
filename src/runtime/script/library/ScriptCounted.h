#pragma once

#include "runtime/script/library/KeepAlive.h"

#include <atomic>

namespace Zorvik {

/// Base of the script library's reference types. They are counted for scripts alone and have no control block, so
/// neither `SharedPtr` nor `weakref` can hold one. A new object has one reference.
class ScriptCounted {
public:
    ScriptCounted(const ScriptCounted&) = delete;
    ScriptCounted& operator=(const ScriptCounted&) = delete;

    void addRef() const {
        gcFlag.store(false, std::memory_order_relaxed);
        refCount.fetch_add(1, std::memory_order_relaxed);
    }

    void release() const {
        gcFlag.store(false, std::memory_order_relaxed);
        if (refCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

    [[nodiscard]] int getRefCount() const { return refCount.load(std::memory_order_relaxed); }

    /// The garbage collector sets this flag to learn whether the count changes while it looks for cycles.
    void setGCFlag() { gcFlag.store(true, std::memory_order_relaxed); }
    [[nodiscard]] bool getGCFlag() const { return gcFlag.load(std::memory_order_relaxed); }

protected:
    ScriptCounted() = default;
    virtual ~ScriptCounted() = default;

    /// Lets go of what waits for statements that are over (see `Lending::settle`) before indexing looks at this
    /// object. False, after raising a script exception, when that dropped the last reference to it: it then goes as
    /// indexing returns.
    [[nodiscard]] bool settleBeforeLending() const { return !Lending::anyWaiting() || settleHeld(); }

private:
    bool settleHeld() const;

    mutable std::atomic<int> refCount = 1;
    mutable std::atomic<bool> gcFlag = false;
};

} // namespace Zorvik

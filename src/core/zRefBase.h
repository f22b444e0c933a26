#pragma once

#include "core/zBase.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Zorvik {

/// The root of every counted class. `new` puts a `RefCount` in front of the object, with no references yet.
///
/// - It must be the first polymorphic base, so that it lies at the very start of the object.
/// - An object on the stack or inside another one has no `RefCount`: never make a handle to it.
/// - A `SharedPtr` to `this` that comes and goes in a constructor destroys the object. In a destructor it is empty.
class zRefBase : public zBase {
public:
    /// Yields null when memory has run out. Hides placement new, for which write `::new`.
    [[nodiscard]] static void* operator new(size_t size) noexcept;
    static void operator delete(void* object, size_t size) noexcept;
};

/// The control block of a counted object. Any thread may take and drop references.
///
/// The object is destroyed with its last strong reference, and its memory goes with the last weak one. Every strong
/// reference is also a weak one, and the object holds one more until it is destroyed.
class alignas(16) RefCount {
public:
    /// A count that reaches this is reported as a likely leak.
    static constexpr uint32_t DANGEROUS_COUNT = 32768;

    explicit RefCount(zRefBase* object) : object(object) {}

    void addShared() { checkLimits(counts.fetch_add(SHARED, std::memory_order_relaxed) + SHARED); }

    /// Fails when there is no strong reference, even if the last one goes on another thread at this moment.
    [[nodiscard]] bool tryAddShared();

    void releaseShared() {
        if (strongOf(counts.fetch_sub(SHARED, std::memory_order_acq_rel)) == 1)
            destroyObject();
    }

    void addWeak();
    void releaseWeak();

    [[nodiscard]] uint32_t strongCount() const { return strongOf(counts.load(std::memory_order_acquire)); }
    /// Strong references included.
    [[nodiscard]] uint32_t weakCount() const;

    /// Null from the moment the object's destructor starts.
    [[nodiscard]] zRefBase* get() const { return object; }

private:
    friend class zRefBase;

    static constexpr uint64_t WEAK = uint64_t{1} << 32;
    static constexpr uint64_t SHARED = WEAK + 1;

    static uint32_t strongOf(uint64_t word) { return static_cast<uint32_t>(word); }
    static uint32_t weakOf(uint64_t word) { return static_cast<uint32_t>(word >> 32); }

    static void checkLimits(uint64_t word) {
        if (weakOf(word) > DANGEROUS_COUNT) [[unlikely]]
            reportLimits(word);
    }
    static void reportLimits(uint64_t word);
    void destroyObject();

    zRefBase* object;
    std::atomic<uint64_t> counts{WEAK};
};

namespace Detail {
[[gnu::cold]] void reportCorruptHeader();
}

/// The control block in front of an object that came from `new`.
[[nodiscard]] inline RefCount* getRefCount(const zRefBase* object) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the compiler takes pointer arithmetic here for an overrun.
    auto* header = reinterpret_cast<RefCount*>(reinterpret_cast<uintptr_t>(object) - sizeof(RefCount));
    if (header->get() != object && header->get()) [[unlikely]]
        Detail::reportCorruptHeader();
    return header;
}

} // namespace Zorvik

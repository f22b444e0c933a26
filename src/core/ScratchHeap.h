#pragma once

#include "core/Map.h"

#include <atomic>
#include <cstddef>
#include <mutex>

namespace Zorvik {

/// Memory for one short piece of work, called a frame, which is given back all at once. Any number of threads may
/// allocate under one frame: each moves a cursor through a block of its own, without a lock.
class ScratchHeap {
public:
    static constexpr size_t BLOCK_SIZE = size_t{2} << 20;
    static constexpr size_t DEFAULT_ALIGNMENT = 16;

    ScratchHeap();
    ScratchHeap(const ScratchHeap&) = delete;
    ScratchHeap& operator=(const ScratchHeap&) = delete;
    ~ScratchHeap();

    [[nodiscard]] static ScratchHeap& global();

    [[nodiscard]] uint64_t newFrame() { return frameCounter.fetch_add(1, std::memory_order_relaxed); }

    /// `alignment` is a power of two. Null when memory has run out. A thread takes the lock when it changes frames.
    [[nodiscard]] void* allocate(uint64_t frame, size_t size, size_t alignment = DEFAULT_ALIGNMENT) {
        if (cursor.heapId == id && cursor.frame == frame) [[likely]] {
            if (void* memory = cursor.advance(size, alignment)) [[likely]]
                return memory;
        }
        return allocateInAnotherBlock(frame, size, alignment);
    }

    /// Ends the frame for good, and with it all that was allocated under it. No destructor runs.
    void releaseFrame(uint64_t frame);

private:
    struct Block {
        char* start;
        size_t used; ///< Where the last thread stopped, or `BLOCK_SIZE` while the block is in use or full.
    };

    /// What has been handed out under one frame.
    struct UsedBuffer {
        uint64_t frame;
        Array<Block> blocks;
        Array<void*> oversized;
    };

    struct Cursor {
        void* advance(size_t size, size_t alignment) {
            const size_t offset = used + (-(reinterpret_cast<uintptr_t>(block) + used) & (alignment - 1));
            if (size > BLOCK_SIZE || offset + size > BLOCK_SIZE)
                return nullptr;
            used = offset + size;
            return block + offset;
        }

        uint64_t heapId; ///< 0 while there is no block. Unlike an address, an id can't come to mean a later heap.
        uint64_t frame;
        char* block;
        size_t used;
    };

    void* allocateInAnotherBlock(uint64_t frame, size_t size, size_t alignment);

    // These are called with `mutex` held.
    UsedBuffer* findBuffer(uint64_t frame);
    UsedBuffer& bufferFor(uint64_t frame);
    bool takeBlock(UsedBuffer& buffer);
    void closeBlock();
    void release(UsedBuffer& buffer);

    static constinit inline thread_local Cursor cursor{};

    const uint64_t id;
    std::atomic<uint64_t> frameCounter = 0;
    std::mutex mutex;
    Array<char*> freeBlocks;
    Array<UsedBuffer> usedBuffers;
};

/// Holds one frame of a scratch heap. Declare it before the arrays that use it, so that it outlives them.
class ScratchScope {
public:
    explicit ScratchScope(ScratchHeap& heap = ScratchHeap::global()) : heap(heap), frame(heap.newFrame()) {}
    ScratchScope(const ScratchScope&) = delete;
    ScratchScope& operator=(const ScratchScope&) = delete;
    ~ScratchScope() { heap.releaseFrame(frame); }

    /// Releases the frame and takes a new one. Clear the arrays that use this scope first.
    void reset() { heap.releaseFrame(std::exchange(frame, heap.newFrame())); }

    /// From any thread.
    [[nodiscard]] void* allocate(size_t size, size_t alignment = ScratchHeap::DEFAULT_ALIGNMENT) {
        return heap.allocate(frame, size, alignment);
    }

    /// From any thread. The object's destructor won't run unless the caller runs it.
    template <class T, class... Args>
    [[nodiscard]] T* create(Args&&... args) {
        void* memory = allocate(sizeof(T), alignof(T));
        if (!memory)
            throw std::bad_alloc();
        return ::new (memory) T(std::forward<Args>(args)...);
    }

    /// The same for `count` value-initialised objects.
    template <class T>
    [[nodiscard]] std::span<T> createArray(size_t count) {
        auto* first = static_cast<T*>(allocate(bytesFor<T>(count), alignof(T)));
        if (!first)
            throw std::bad_alloc();
        for (size_t i = 0; i < count; ++i)
            ::new (static_cast<void*>(first + i)) T();
        return {first, count};
    }

private:
    ScratchHeap& heap;
    uint64_t frame;
};

template <class T>
struct ScratchAllocatorArrayTraits {
    /// Without a scope nothing can be allocated. That serves for the empty value which a failed look-up yields.
    T* allocate(uint32_t capacity) { return scope ? static_cast<T*>(scope->allocate(bytesFor<T>(capacity))) : nullptr; }
    void free(T*) {}

    ScratchScope* scope = nullptr;
};

/// An array whose buffers belong to a scope's frame. It still destroys its elements.
template <class T>
class ScratchArray : public Array<T, DefaultSortFunctor<T>, ScratchAllocatorArrayTraits<T>> {
public:
    /// Stays empty until an array that has a scope is moved into it.
    ScratchArray() = default;
    explicit ScratchArray(ScratchScope& scope) : ScratchArray::Array(ScratchAllocatorArrayTraits<T>{&scope}) {}
};

/// A map whose buffers belong to a scope's frame. It still destroys its pairs.
template <class K, class V>
class ScratchMap : public Map<K, V, MapSortFunctor<K, V>, ScratchAllocatorArrayTraits<zPair<K, V>>> {
public:
    explicit ScratchMap(ScratchScope& scope) : ScratchMap::Map(ScratchAllocatorArrayTraits<zPair<K, V>>{&scope}) {}
};

} // namespace Zorvik

/*
 * Serves the requests that a thread's cursor can't. Under the mutex it finds the frame's buffer,
 * notes how far the old block was used if the thread has changed frames, and points the cursor at
 * a partly used, recycled or new block. A request too big for a block gets memory of its own.
 * Releasing a frame frees that memory but keeps the blocks for later frames, until the heap itself
 * is destroyed.
 */
#include "core/ScratchHeap.h"

#include "core/Memory.h"

#include <memory>

namespace Zorvik {

namespace {

constexpr uint64_t NO_FRAME = UINT64_MAX;

// Starts at 1 because a cursor with heap id 0 has no block.
constinit std::atomic<uint64_t> nextHeapId = 1;

} // namespace

ScratchHeap::ScratchHeap() : id(nextHeapId++) {}

ScratchHeap::~ScratchHeap() {
    // This must come before the next loop: `release` moves the blocks to `freeBlocks`, which that
    // loop frees.
    for (UsedBuffer& buffer : usedBuffers)
        release(buffer);
    for (char* block : freeBlocks)
        engineFree(block);
}

ScratchHeap& ScratchHeap::global() {
    static ScratchHeap heap;
    return heap;
}

void ScratchHeap::releaseFrame(uint64_t frame) {
    const std::lock_guard lock(mutex);
    if (UsedBuffer* buffer = findBuffer(frame))
        release(*buffer);
}

void* ScratchHeap::allocateInAnotherBlock(uint64_t frame, size_t size, size_t alignment) {
    size_t paddedSize = size + alignment;
    if (paddedSize < size)
        return nullptr;

    const std::lock_guard lock(mutex);
    UsedBuffer& buffer = bufferFor(frame);
    if (paddedSize > BLOCK_SIZE) {
        void* memory = engineMalloc(paddedSize);
        if (!memory)
            return nullptr;
        buffer.oversized.add(memory);
        return std::align(alignment, size, memory, paddedSize);
    }

    // Records where this thread stopped, so that the rest of the block can serve the old frame
    // again. If the frame is the same, the block was too full for this request and stays marked as
    // used up.
    if (cursor.heapId == id && cursor.frame != frame)
        closeBlock();
    // Ends at the latest with a new block, which has space for any padded size that gets this far.
    while (takeBlock(buffer)) {
        if (void* memory = cursor.advance(size, alignment))
            return memory;
    }
    return nullptr;
}

ScratchHeap::UsedBuffer* ScratchHeap::findBuffer(uint64_t frame) {
    const uint32_t index = usedBuffers.findIf([frame](const UsedBuffer& buffer) { return buffer.frame == frame; });
    return index < usedBuffers.count() ? &usedBuffers[index] : nullptr;
}

ScratchHeap::UsedBuffer& ScratchHeap::bufferFor(uint64_t frame) {
    UsedBuffer* buffer = findBuffer(frame);
    // An entry left by a released frame is reused, so the list grows only with the number of
    // frames alive at once.
    if (!buffer)
        buffer = findBuffer(NO_FRAME);
    if (!buffer)
        buffer = &usedBuffers.emplace();
    buffer->frame = frame;
    return *buffer;
}

bool ScratchHeap::takeBlock(UsedBuffer& buffer) {
    for (Block& block : buffer.blocks) {
        if (block.used < BLOCK_SIZE) {
            cursor = {id, buffer.frame, block.start, std::exchange(block.used, BLOCK_SIZE)};
            return true;
        }
    }

    char* start = freeBlocks.isEmpty() ? static_cast<char*>(engineMalloc(BLOCK_SIZE)) : freeBlocks.last();
    if (!start)
        return false;
    freeBlocks.removeAt(freeBlocks.count() - 1, false);
    buffer.blocks.add({start, BLOCK_SIZE});
    cursor = {id, buffer.frame, start, 0};
    return true;
}

void ScratchHeap::closeBlock() {
    const Cursor closed = std::exchange(cursor, {});
    UsedBuffer* buffer = findBuffer(closed.frame);
    if (!buffer)
        return;
    for (Block& block : buffer->blocks) {
        if (block.start == closed.block)
            block.used = closed.used;
    }
}

void ScratchHeap::release(UsedBuffer& buffer) {
    for (const Block& block : buffer.blocks)
        freeBlocks.add(block.start);
    for (void* memory : buffer.oversized)
        engineFree(memory);
    buffer.blocks.truncate(0);
    buffer.oversized.truncate(0);
    buffer.frame = NO_FRAME;
}

} // namespace Zorvik

/*
 * Checks where ScratchHeap places memory by comparing the addresses it returns. Requests belong to
 * a numbered frame and are packed into blocks, in which each thread keeps its own position, and
 * releasing a frame makes its blocks available to later ones. The fixture opens two frames, so a
 * case can release one and see that the other is untouched. The last two cases use the containers
 * and scopes built on the heap, the final one from several threads at once.
 */
#include "core/ScratchHeap.h"

#include "core/jobs/ThreadPool.h"

#include <gmock/gmock.h>

#include <cstring>
#include <future>

namespace Zorvik::Test {

namespace {

constexpr size_t BLOCK = ScratchHeap::BLOCK_SIZE;

class ScratchHeapTest : public testing::Test {
protected:
    char* allocate(uint64_t frame, size_t size, size_t alignment = 16) {
        return static_cast<char*>(heap.allocate(frame, size, alignment));
    }

    // Must stay ahead of the frame numbers, since members are initialised in order of declaration
    // and both call the heap.
    ScratchHeap heap;
    const uint64_t first = heap.newFrame();
    const uint64_t second = heap.newFrame();
};

} // namespace

TEST_F(ScratchHeapTest, PacksAlignedRequestsUntilTheBlockIsFull) {
    EXPECT_EQ(first, 0U);
    EXPECT_EQ(second, 1U);

    char* start = allocate(first, 100);
    // 100 bytes rounded up to the alignment of 16 take 112. Two of them make 224, and the third
    // request fills the block to its last byte, so even one byte more needs another block.
    EXPECT_EQ(allocate(first, 100), start + 112);
    EXPECT_EQ(allocate(first, BLOCK - 224), start + 224);

    const char* next = allocate(first, 1);
    EXPECT_TRUE(next < start || next >= start + BLOCK);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(allocate(first, 1, 256)) % 256, 0U);
}

TEST_F(ScratchHeapTest, ReusesTheBlocksOfAReleasedFrameOnly) {
    char* released = allocate(first, 100);
    char* kept = allocate(second, 100);
    EXPECT_NE(kept, released);
    heap.releaseFrame(first);

    const uint64_t third = heap.newFrame();
    EXPECT_EQ(allocate(third, 100), released);
    heap.releaseFrame(third);

    // This thread's cursor is still in the released block, and must leave no mark on its next use.
    EXPECT_EQ(allocate(heap.newFrame(), 100), released);
    EXPECT_EQ(allocate(second, 100), kept + 112);
}

TEST_F(ScratchHeapTest, AnotherThreadContinuesInABlockOnlyOnceItIsLeft) {
    const auto allocateElsewhere = [&] {
        return std::async(std::launch::async, [&] { return allocate(first, 100); }).get();
    };
    char* start = allocate(first, 100);
    // This thread is still placing memory in the block, so another one must not continue there.
    // The request for the second frame moves it elsewhere and leaves the block free to go on at
    // 112.
    EXPECT_NE(allocateElsewhere(), start + 112);
    allocate(second, 100);
    EXPECT_EQ(allocateElsewhere(), start + 112);
}

TEST_F(ScratchHeapTest, ServesRequestsLargerThanABlock) {
    char* start = allocate(first, 100);
    for (const size_t size : {BLOCK, 3 * BLOCK}) {
        char* large = allocate(first, size, 64);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(large) % 64, 0U);
        std::memset(large, 1, size);
    }
    // Large requests don't disturb the position in the small block.
    EXPECT_EQ(allocate(first, 100), start + 112);
    // Rounding this size up to 16 would wrap to 0, so it has to be refused rather than served as a
    // tiny request.
    EXPECT_EQ(allocate(first, SIZE_MAX - 3), nullptr);
}

TEST_F(ScratchHeapTest, ContainersKeepTheirElementsWhileGrowingAndDestroyThem) {
    const auto counted = std::make_shared<int>();
    ScratchScope scope(heap);
    {
        ScratchMap<int, ScratchArray<std::shared_ptr<int>>> lists(scope);
        for (int key = 30; key > 0; --key)
            lists.insert(key, ScratchArray<std::shared_ptr<int>>(scope)).second.resize(key, counted);
        lists[7].add(counted);

        EXPECT_EQ(lists[7].count(), 8U);
        // Keys 1 to 30 hold as many copies each, 465 in all. The one added to list 7 and the
        // original make 467.
        EXPECT_EQ(counted.use_count(), 1 + 30 * 31 / 2 + 1);
    }
    EXPECT_EQ(counted.use_count(), 1);
}

TEST_F(ScratchHeapTest, ThreadsThatShareFramesNeverOverlap) {
    constexpr uint32_t JOBS = 16;
    constexpr uint32_t VALUES = 500;
    ThreadPool pool(4);
    ScratchScope lists(heap);
    ScratchScope values(heap);

    // The scopes are reset after the body has ended, when the group and the arrays in the lists'
    // memory are gone. Later frames then run on reused blocks.
    for (int frame = 0; frame < 10; ++frame, lists.reset(), values.reset()) {
        std::vector<ScratchArray<uint32_t*>> results(JOBS, ScratchArray<uint32_t*>(lists));
        TaskGroup group(pool);
        for (uint32_t job = 0; job < JOBS; ++job) {
            pool.submit(&group, Job::calling([&, job] {
                // Each job adds to its own array, so the arrays need no lock and the heap is all
                // that the threads share.
                for (uint32_t index = 0; index < VALUES; ++index)
                    results[job].add(values.create<uint32_t>(job * VALUES + index));
            }));
        }
        pool.wait(group);

        // An overlap would have overwritten a number. Value 7321, for example, must be found in
        // array 14 at index 321.
        for (uint32_t value = 0; value < JOBS * VALUES; ++value)
            ASSERT_EQ(*results[value / VALUES][value % VALUES], value);
    }
}

} // namespace Zorvik::Test

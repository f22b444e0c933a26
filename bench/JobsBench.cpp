/*
 * Measures two things: how much faster the thread pool finishes a batch of equal jobs than a plain
 * loop does, and how scratch allocation compares with `malloc` and `free`. Both job benchmarks run
 * the same `work`, which burns a fixed amount of processor time on whichever thread calls it.
 */
#include "Ratio.h"

#include "core/ScratchHeap.h"
#include "core/jobs/ThreadPool.h"

#include <array>
#include <cstdlib>
#include <ctime>

namespace Zorvik {

namespace {

constexpr int JOB_COUNT = 64;
constexpr int64_t JOB_NANOSECONDS = 100'000;
constexpr size_t ALLOCATION_COUNT = 1000;
constexpr size_t ALLOCATION_SIZE = 96;

int64_t threadNanoseconds() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return time.tv_sec * 1'000'000'000 + time.tv_nsec;
}

/// Measured in processor time: by the wall clock, a job would also progress while its thread had no core.
void work(void*, uint64_t, void**, TaskGroup*) {
    const int64_t end = threadNanoseconds() + JOB_NANOSECONDS;
    while (threadNanoseconds() < end) {
        // Many steps between two looks at the clock, so that reading it isn't most of the work. A
        // job can overrun by one such batch.
        for (int step = 0; step < 2000; ++step)
            benchmark::DoNotOptimize(step);
    }
}

void jobsInSeries(benchmark::State& state) {
    for (auto _ : state) {
        for (int job = 0; job < JOB_COUNT; ++job)
            work(nullptr, 0, nullptr, nullptr);
    }
}
// Wall time, here and for the pool: by default the library reports the processor time of the main
// thread, which would leave out jobs that run on other threads.
BENCHMARK(jobsInSeries)->UseRealTime();

void jobsOnThePool(benchmark::State& state) {
    for (auto _ : state) {
        Job* chain = nullptr;
        for (int count = 0; count < JOB_COUNT; ++count) {
            Job* job = new Job(work, nullptr);
            // Puts the job in front of the chain: `exchange` makes it the new head and returns the
            // old one, null for the first job. Making the jobs is timed too.
            job->setNext(std::exchange(chain, job));
        }
        ThreadPool::global().runAndWait(chain);
    }
}
BENCHMARK(jobsOnThePool)->UseRealTime();

void mallocAndFree(benchmark::State& state) {
    std::array<void*, ALLOCATION_COUNT> allocations{};
    for (auto _ : state) {
        for (void*& allocation : allocations)
            allocation = std::malloc(ALLOCATION_SIZE);
        benchmark::DoNotOptimize(allocations);
        // Freed only once all 1000 are allocated, so no block can be reused within a round.
        for (void* allocation : allocations)
            std::free(allocation);
    }
}
BENCHMARK(mallocAndFree);

void scratchAllocation(benchmark::State& state) {
    std::array<void*, ALLOCATION_COUNT> allocations{};
    for (auto _ : state) {
        // Lives for one iteration, so its clean-up is timed, as `free` is above.
        ScratchScope scope;
        for (void*& allocation : allocations)
            allocation = scope.allocate(ALLOCATION_SIZE);
        benchmark::DoNotOptimize(allocations);
    }
}
BENCHMARK(scratchAllocation);

// In series the jobs take 64 * 100 us = 6.4 ms. A perfect split over 8 cores would take 0.8 ms, so
// a factor of 5 leaves room for handing out jobs and waiting.
const Bench::FasterBy jobs{"64 jobs of 100 us, on 8 cores / in series", "jobsOnThePool", "jobsInSeries", 5};
const Bench::FasterBy scratch{"Scratch allocation / malloc and free", "scratchAllocation", "mallocAndFree", 3};

} // namespace

} // namespace Zorvik

/*
 * Exercises ThreadPool with jobs that wait, nest, throw or never run. Many cases use a pool of one
 * thread, where a wait inside a job can end only if the thread runs other jobs meanwhile, and
 * where the order of jobs is fixed. RecordingGroup shows how often and on which thread a group's
 * callback ran; number 0 stands for a thread outside the pool. The cases about races repeat short
 * rounds, each with a fresh group on the stack or heap, so a wait that returns too early would
 * leave the callback with a dead object.
 */
#include "core/jobs/ThreadPool.h"

#include "core/ZorvException.h"
#include "support/LogCapture.h"
#include "support/NoDisplay.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <latch>
#include <numeric>
#include <thread>

namespace Zorvik::Test {

using testing::ElementsAre;

namespace {

// Each job gets its own copy of the callable and is put ahead of the chain so far. A count of 0
// gives a null chain.
template <class Callable>
Job* chainOf(int count, Callable callable) {
    Job* chain = nullptr;
    while (count-- > 0) {
        Job* job = Job::calling(callable);
        job->setNext(std::exchange(chain, job));
    }
    return chain;
}

/// A group whose callback notes the thread numbers it is called with.
struct RecordingGroup : TaskGroup {
    explicit RecordingGroup(ThreadPool& pool) : TaskGroup(pool, record) {}

    // The cast holds because the constructor hands this function to its own base and to no other
    // group.
    static void record(TaskGroup& group, uint32_t threadNumber) {
        static_cast<RecordingGroup&>(group).calls.push_back(threadNumber);
    }

    std::vector<uint32_t> calls;
};

/// Submits the next job, notes its thread's number in its slot, and returns only when all the jobs are running.
void spread(void* allRunning, uint64_t remaining, void** slot, TaskGroup* group) {
    // The next job is submitted before this one blocks. As a blocked job keeps its thread, each of
    // the 16 jobs needs a thread of its own.
    if (remaining > 0)
        group->getPool().submit(group, new Job(spread, allRunning, remaining - 1));
    *static_cast<uint32_t*>(*slot) = group->getPool().getThreadNumber();
    static_cast<std::latch*>(allRunning)->arrive_and_wait();
}

int fibonacci(ThreadPool& pool, int n) {
    if (n < 2)
        return n;
    int first = 0;
    int second = 0;
    Job* chain = Job::calling([&] { first = fibonacci(pool, n - 1); });
    chain->setNext(Job::calling([&] { second = fibonacci(pool, n - 2); }));
    // The jobs write to this call's locals by reference, so it must not return before both are
    // done.
    pool.runAndWait(chain);
    return first + second;
}

} // namespace

TEST(ThreadPool, RunsJobsInOrderOfSubmission) {
    ThreadPool pool(1);
    TaskGroup group(pool);
    std::vector<int> order;
    // Job 1 belongs to no group, so the wait doesn't count it. It has still run by then, because
    // the single thread takes it before jobs 2 and 3.
    for (int job = 0; job < 4; ++job)
        pool.submit(job == 1 ? nullptr : &group, Job::calling([&order, job] { order.push_back(job); }));
    pool.submit(&group, nullptr);
    pool.wait(group);
    EXPECT_THAT(order, ElementsAre(0, 1, 2, 3));
}

TEST(ThreadPool, NestedWaitsCompleteOnOneThread) {
    ThreadPool pool(1);
    EXPECT_EQ(fibonacci(pool, 10), 55);
}

TEST(ThreadPool, AllSixteenThreadsWorkAtOnceWithASlotEach) {
    ThreadPool pool;
    ASSERT_EQ(pool.getThreadCount(), 16U);
    EXPECT_EQ(pool.getThreadNumber(), 0U);

    std::array<uint32_t, 16> numbers{};
    std::array<void*, 16> slots{};
    for (size_t index = 0; index < slots.size(); ++index)
        slots[index] = &numbers[index];

    std::latch allRunning(16);
    pool.runAndWait(new Job(spread, &allRunning, 15), slots.data());

    std::array<uint32_t, 16> expected{};
    // Slot 0 goes to thread 1 and slot 15 to thread 16, whichever job each of them ran.
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(numbers, expected);
}

TEST(ThreadPool, AJobThatWaitsSeesTheCallbackRunOncePerRound) {
    ThreadPool pool(1);
    RecordingGroup group(pool);
    pool.runAndWait(Job::calling([&] {
        pool.wait(group);
        EXPECT_THAT(group.calls, ElementsAre());
        for (int round = 0; round < 2; ++round) {
            pool.submit(&group, chainOf(3, [] {}));
            pool.wait(group);
            // Waiting again on a finished group returns without another callback, so two rounds
            // leave two calls.
            pool.wait(group);
        }
    }));
    EXPECT_THAT(group.calls, ElementsAre(1, 1));
}

TEST(ThreadPool, AnOutsideWaiterAndTheLastJobRunTheCallbackOnceBetweenThem) {
    ThreadPool pool(1);
    int callsOnTheWaiter = 0;
    // Goes on past 2000 rounds until the waiter itself has run the callback at least once, so that
    // both outcomes are covered. Yielding in even rounds varies who comes first.
    for (int round = 0; round < 2000 || callsOnTheWaiter == 0; ++round) {
        RecordingGroup group(pool);
        pool.submit(&group, Job::calling([] {}));
        if (round % 2 == 0)
            std::this_thread::yield();
        pool.wait(group);
        ASSERT_EQ(group.calls.size(), 1U);
        callsOnTheWaiter += group.calls[0] == 0;
    }
}

TEST(ThreadPool, AWaitThatStartsDuringTheCallbackOutlastsIt) {
    struct Progress {
        std::atomic<bool> waitIsNext = false;
        std::latch callbackStarted{1};
        int callbacksDone = 0;
    };
    const TaskGroup::Callback slowCallback = [](TaskGroup& group, uint32_t) {
        auto& progress = *static_cast<Progress*>(group.getCallbackData());
        progress.callbackStarted.count_down();
        // Holds the callback open until the main thread is about to wait. The yield after that
        // gives the wait a chance to begin before the callback ends.
        do
            std::this_thread::yield();
        while (!progress.waitIsNext);
        ++progress.callbacksDone;
    };

    ThreadPool pool(1);
    for (int round = 0; round < 100; ++round) {
        Progress progress;
        TaskGroup group(pool, slowCallback, &progress);
        pool.submit(&group, Job::calling([] {}));
        progress.callbackStarted.wait();
        progress.waitIsNext = true;
        pool.wait(group);
        // The plain int may be read here because the wait returns after the callback has finished.
        ASSERT_EQ(progress.callbacksDone, 1);
    }
}

TEST(ThreadPool, ASecondWaiterIsReportedAndStillResumed) {
    const LogCapture log;
    ThreadPool pool(1);
    TaskGroup awaited(pool);
    TaskGroup waiters(pool);
    pool.runAndWait(Job::calling([&] {
        pool.submit(&waiters, chainOf(2, [&] { pool.wait(awaited); }));
        // Submitted after both waiters, so on the one thread it runs once they are already
        // waiting.
        pool.submit(&awaited, Job::calling([] {}));
        pool.wait(waiters);
    }));
    EXPECT_THAT(log.errors(), ElementsAre("Can't wait more than once for a task group!"));
}

TEST(ThreadPool, AJobThatThrowsIsReportedAndCountsAsDone) {
    disconnectFromDisplay();
    const LogCapture log;
    ThreadPool pool(1);
    pool.runAndWait(Job::calling([] { throw ZorvException("broken"); }));
    EXPECT_THAT(log.errors(), ElementsAre("Error occurred in thread: broken"));
    EXPECT_EQ(fibonacci(pool, 3), 2);
}

TEST(ThreadPool, AJobHasMegabytesOfStack) {
    ThreadPool pool(1);
    int touched = 0;
    pool.runAndWait(Job::calling([&] {
        // 4 MiB touched once per 4096 bytes, from the top down as a stack grows, make 1024 writes.
        // Being volatile keeps them from being optimised away.
        std::array<volatile char, 4 << 20> large;
        for (size_t index = large.size(); index > 0; index -= 4096)
            large[index - 1] = static_cast<char>(++touched);
    }));
    EXPECT_EQ(touched, 1024);
}

TEST(ThreadPool, DestructionFreesTheJobsThatNeverRan) {
    const auto captured = std::make_shared<int>();
    {
        // Without threads nothing takes the jobs. Three copies of the callable and the original
        // pointer make 4 uses, and the pool's destructor has to release the three.
        ThreadPool pool(0);
        pool.submit(nullptr, chainOf(3, [captured] { FAIL(); }));
        EXPECT_EQ(captured.use_count(), 4);
    }
    EXPECT_EQ(captured.use_count(), 1);
}

TEST(ThreadPool, ManyFibersFanOutAndResumeOnTheirOwnThreads) {
    constexpr int FIBERS = 8;
    constexpr int ROUNDS = 3000;
    constexpr int FAN_OUT = 4;
    ThreadPool pool(16);
    std::atomic<int> incompleteRounds = 0;
    std::atomic<int> migrations = 0;

    pool.runAndWait(chainOf(FIBERS, [&] {
        // Compared after each wait: a job that was suspended must resume on the thread where it
        // began.
        const pid_t home = gettid();
        for (int round = 0; round < ROUNDS; ++round) {
            // On the heap, so that a sanitizer sees any use after the wait.
            const auto group = std::make_unique<RecordingGroup>(pool);
            std::atomic<int> done = 0;
            // The relaxed increments order nothing themselves, so seeing all four below depends on
            // the wait.
            pool.submit(group.get(), chainOf(FAN_OUT, [&done] { done.fetch_add(1, std::memory_order_relaxed); }));
            pool.wait(*group);
            incompleteRounds += done != FAN_OUT || group->calls.size() != 1;
            migrations += gettid() != home;
        }
    }));

    EXPECT_EQ(incompleteRounds, 0);
    EXPECT_EQ(migrations, 0);
}

} // namespace Zorvik::Test

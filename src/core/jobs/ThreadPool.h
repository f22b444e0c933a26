#pragma once

#include "core/jobs/Job.h"
#include "core/jobs/TaskGroup.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Zorvik {

/// Worker threads that take jobs from one queue, oldest first, and run them on fibers. A job that waits parks its
/// fiber, and its thread goes on with other jobs. Any thread may submit and wait.
class ThreadPool {
public:
    /// Asks the constructor for the standard number of threads, 16.
    static constexpr uint32_t DEFAULT_THREAD_COUNT = 0xFFFFFFFF;

    explicit ThreadPool(uint32_t threadCount = DEFAULT_THREAD_COUNT);
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    /// Waits for the jobs that are running, and discards those still queued.
    ~ThreadPool();

    /// The engine's pool. Its threads start on the first call.
    [[nodiscard]] static ThreadPool& global();

    [[nodiscard]] uint32_t getThreadCount() const { return threadCount; }

    /// 1 to `getThreadCount()` on this pool's threads, 0 on any other.
    [[nodiscard]] uint32_t getThreadNumber() const;

    /// Queues a chain of jobs and takes them over. Both arguments may be null.
    void submit(TaskGroup* group, Job* chain);

    /// Queues a chain of jobs under a group of its own, to which they may add more, and waits for them all.
    void runAndWait(Job* chain, void** slots = nullptr);

    /// Returns, on the thread that called it, when the group's jobs have finished and its callback has run.
    /// A pool thread runs other jobs meanwhile, so hold no mutex or GL context across the call.
    void wait(TaskGroup& group);

private:
    friend class TaskGroup;
    struct JobThread;
    using Lock = std::unique_lock<std::mutex>;

    [[nodiscard]] JobThread* callingThread() const;
    [[noreturn]] void workerLoop(JobThread& thread);
    static void execute(Job* job, uint32_t threadNumber);

    // These are called with `mutex` held.
    uint32_t enqueue(TaskGroup* group, Job* chain);
    Job* dequeue();
    void wake(uint32_t count);
    void wake(JobThread& thread);
    void sleep(JobThread& thread, Lock& lock);
    void wait(TaskGroup& group, Lock lock);
    void finishJob(TaskGroup& group, uint32_t threadNumber, Lock& lock);
    void resume(TaskGroup::Waiter& waiter);

    static thread_local JobThread* currentThread;

    const uint32_t threadCount;
    std::vector<std::unique_ptr<JobThread>> threads;

    std::mutex mutex;
    Job* jobHead = nullptr;
    Job* jobTail = nullptr;
    std::vector<JobThread*> sleepers; ///< The last to fall asleep is woken first, while its cache is warm.
    bool running = true;
};

} // namespace Zorvik

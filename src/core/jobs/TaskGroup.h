#pragma once

#include <cstdint>

namespace Zorvik {

class ThreadPool;

/// Counts the unfinished jobs that were submitted under it. It must outlive them: wait for it before destroying it.
/// It can be used again afterwards.
class TaskGroup {
public:
    /// Called when the last job has finished, on that job's thread. If a thread outside the pool is waiting by then,
    /// it is called there instead, with thread number 0.
    using Callback = void (*)(TaskGroup& group, uint32_t threadNumber);

    /// `slots` has one entry for each thread of the pool, which the jobs on that thread may use without a lock.
    explicit TaskGroup(ThreadPool& pool, Callback callback = nullptr, void* callbackData = nullptr,
                       void** slots = nullptr)
        : pool(pool), callback(callback), callbackData(callbackData), slots(slots) {}
    TaskGroup(const TaskGroup&) = delete;
    TaskGroup& operator=(const TaskGroup&) = delete;

    [[nodiscard]] ThreadPool& getPool() const { return pool; }
    [[nodiscard]] void* getCallbackData() const { return callbackData; }

private:
    friend class ThreadPool;
    struct Waiter;

    ThreadPool& pool;
    const Callback callback;
    void* const callbackData;
    void** const slots;

    // Guarded by the pool's mutex.
    uint32_t counter = 0;
    bool callbackDue = false;
    Waiter* waiter = nullptr;
};

} // namespace Zorvik

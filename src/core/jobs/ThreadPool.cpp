#include "core/jobs/ThreadPool.h"

#include "core/Log.h"
#include "core/Platform.h"
#include "core/ZorvException.h"
#include "core/jobs/Fiber.h"
#include "core/jobs/Thread.h"

#include <condition_variable>
#include <cstdlib>
#include <utility>

namespace Zorvik {

namespace {

constexpr uint32_t STANDARD_THREAD_COUNT = 16;

template <class T>
T* takeLast(std::vector<T*>& list) {
    T* last = list.back();
    list.pop_back();
    return last;
}

/// No exception may leave a fiber.
template <class Callable>
void reportingErrors(const Callable& callable) {
    try {
        callable();
    } catch (const ZorvException& error) {
        showMessageBox("Error occurred in thread", error.what());
    }
}

} // namespace

/// A worker and its fibers. They never move to another thread: the code that waits on them has thread-local state,
/// such as the active script context, that wouldn't follow.
struct ThreadPool::JobThread {
    JobThread(ThreadPool& pool, uint32_t number) : pool(pool), number(number) {}

    int run() {
        currentThread = this;
        Fiber threadFiber;
        mainFiber = currentFiber = &threadFiber;
        switchToFreeFiber();
        return 0;
    }

    void switchTo(Fiber& fiber) { std::exchange(currentFiber, &fiber)->switchTo(fiber); }

    void switchToFreeFiber() { switchTo(freeFibers.empty() ? createFiber() : *takeLast(freeFibers)); }

    Fiber& createFiber() {
        const Fiber::Body body = [](void* data) {
            auto& self = *static_cast<JobThread*>(data);
            self.pool.workerLoop(self);
        };
        return *fibers.emplace_back(std::make_unique<Fiber>(body, this));
    }

    ThreadPool& pool;
    const uint32_t number;
    Thread thread;

    // Used by this thread only.
    Fiber* mainFiber = nullptr;
    Fiber* currentFiber = nullptr;
    std::vector<std::unique_ptr<Fiber>> fibers;
    std::vector<Fiber*> freeFibers; ///< Suspended in `workerLoop`, between two jobs.

    // Guarded by the pool's mutex.
    std::vector<Fiber*> readyFibers; ///< Parked in a wait that is over.
    std::condition_variable condition;
    bool asleep = false;
};

/// Lives on the stack of whoever waits: a parked fiber, or a blocked thread from outside the pool.
struct TaskGroup::Waiter {
    Waiter* next = nullptr;
    ThreadPool::JobThread* home = nullptr;
    Fiber* waitingFiber = nullptr;
    std::condition_variable condition;
    bool done = false;
};

thread_local ThreadPool::JobThread* ThreadPool::currentThread = nullptr;

ThreadPool::ThreadPool(uint32_t threadCount)
    : threadCount(threadCount == DEFAULT_THREAD_COUNT ? STANDARD_THREAD_COUNT : threadCount) {
    for (uint32_t number = 1; number <= this->threadCount; ++number) {
        JobThread& worker = *threads.emplace_back(std::make_unique<JobThread>(*this, number));
        worker.thread.start([&worker] { return worker.run(); }, String("Pool Thread") + " " + String(number));
    }
}

ThreadPool::~ThreadPool() {
    {
        const Lock lock(mutex);
        running = false;
        wake(threadCount);
    }
    for (const auto& worker : threads)
        worker->thread.join();
    while (Job* job = dequeue())
        delete job;
}

ThreadPool& ThreadPool::global() {
    static ThreadPool pool;
    return pool;
}

uint32_t ThreadPool::getThreadNumber() const {
    const JobThread* thread = callingThread();
    return thread ? thread->number : 0;
}

void ThreadPool::submit(TaskGroup* group, Job* chain) {
    const Lock lock(mutex);
    wake(enqueue(group, chain));
}

void ThreadPool::runAndWait(Job* chain, void** slots) {
    if (!chain)
        return;
    TaskGroup group(*this, nullptr, nullptr, slots);
    Lock lock(mutex);
    const uint32_t count = enqueue(&group, chain);
    // A pool thread that waits is itself free to take one of the jobs.
    wake(callingThread() ? count - 1 : count);
    wait(group, std::move(lock));
}

void ThreadPool::wait(TaskGroup& group) {
    wait(group, Lock(mutex));
}

void ThreadPool::wait(TaskGroup& group, Lock lock) {
    if (group.counter == 0)
        return;
    if (group.waiter)
        logError("Can't wait more than once for a task group!");

    TaskGroup::Waiter waiter;
    waiter.next = std::exchange(group.waiter, &waiter);
    waiter.home = callingThread();
    if (waiter.home) {
        waiter.waitingFiber = waiter.home->currentFiber;
        // Only this thread resumes the fiber, so it can't be resumed before it has been left.
        lock.unlock();
        waiter.home->switchToFreeFiber();
        return;
    }

    waiter.condition.wait(lock, [&] { return waiter.done; });
    if (group.counter == 0 && std::exchange(group.callbackDue, false)) {
        lock.unlock();
        group.callback(group, 0);
    }
}

ThreadPool::JobThread* ThreadPool::callingThread() const {
    return currentThread && &currentThread->pool == this ? currentThread : nullptr;
}

void ThreadPool::workerLoop(JobThread& thread) {
    Lock lock(mutex);
    while (running || !thread.readyFibers.empty()) {
        if (!thread.readyFibers.empty()) {
            Fiber* ready = takeLast(thread.readyFibers);
            // This thread may have been counted on for a queued job, and the fiber may keep it for long.
            if (jobHead)
                wake(1);
            lock.unlock();
            thread.freeFibers.push_back(thread.currentFiber);
            thread.switchTo(*ready);
            lock.lock();
        } else if (Job* job = dequeue()) {
            TaskGroup* group = job->group;
            lock.unlock();
            execute(job, thread.number);
            lock.lock();
            if (group)
                finishJob(*group, thread.number, lock);
        } else {
            sleep(thread, lock);
        }
    }
    lock.unlock();
    thread.switchTo(*thread.mainFiber);
    std::abort();
}

void ThreadPool::execute(Job* job, uint32_t threadNumber) {
    const std::unique_ptr<Job> owned(job);
    void* spareSlot = nullptr;
    void** slot = &spareSlot;
    if (job->group)
        slot = job->group->slots ? &job->group->slots[threadNumber - 1] : nullptr;
    reportingErrors([&] { job->function(job->arg, job->user, slot, job->group); });
}

uint32_t ThreadPool::enqueue(TaskGroup* group, Job* chain) {
    if (!chain)
        return 0;
    (jobTail ? jobTail->next : jobHead) = chain;
    uint32_t count = 0;
    for (Job* job = chain; job; job = job->next, ++count) {
        job->group = group;
        jobTail = job;
    }
    if (group) {
        group->counter += count;
        group->callbackDue = group->callback != nullptr;
    }
    return count;
}

Job* ThreadPool::dequeue() {
    Job* job = jobHead;
    if (job)
        jobHead = job->next;
    if (!jobHead)
        jobTail = nullptr;
    return job;
}

void ThreadPool::wake(uint32_t count) {
    for (; count > 0 && !sleepers.empty(); --count)
        wake(*sleepers.back());
}

void ThreadPool::wake(JobThread& thread) {
    if (!std::exchange(thread.asleep, false))
        return;
    std::erase(sleepers, &thread);
    thread.condition.notify_one();
}

void ThreadPool::sleep(JobThread& thread, Lock& lock) {
    thread.asleep = true;
    sleepers.push_back(&thread);
    thread.condition.wait(lock, [&] { return !thread.asleep; });
}

void ThreadPool::finishJob(TaskGroup& group, uint32_t threadNumber, Lock& lock) {
    if (group.counter == 0) {
        logError("Error in job management!");
        return;
    }

    // The last job stays counted until the callback is over, so that no wait returns and destroys the group under it.
    const auto hasBlockedWaiter = [&] { return group.waiter && !group.waiter->home; };
    while (group.counter == 1 && group.callbackDue && !hasBlockedWaiter()) {
        group.callbackDue = false;
        lock.unlock();
        reportingErrors([&] { group.callback(group, threadNumber); });
        lock.lock();
    }

    if (--group.counter != 0)
        return;
    for (TaskGroup::Waiter* waiter = std::exchange(group.waiter, nullptr); waiter; waiter = waiter->next)
        resume(*waiter);
}

void ThreadPool::resume(TaskGroup::Waiter& waiter) {
    if (waiter.home) {
        waiter.home->readyFibers.push_back(waiter.waitingFiber);
        wake(*waiter.home);
    } else {
        waiter.done = true;
        waiter.condition.notify_one();
    }
}

} // namespace Zorvik

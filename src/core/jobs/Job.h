#pragma once

#include <cstdint>
#include <utility>

namespace Zorvik {

class TaskGroup;

/// One piece of work for the `ThreadPool`. Made with `new`; the pool deletes it.
class Job {
public:
    /// `slot` is the running thread's entry of the group's slots, or null when the group has none.
    using Function = void (*)(void* arg, uint64_t user, void** slot, TaskGroup* group);

    Job(Function function, void* arg, uint64_t user = 0) : function(function), arg(arg), user(user) {}
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;
    virtual ~Job() = default;

    /// A job that owns a callable and calls it without arguments.
    template <class Callable>
    [[nodiscard]] static Job* calling(Callable callable) {
        struct CallableJob : Job {
            explicit CallableJob(Callable&& callable) : Job(call, this), callable(std::move(callable)) {}
            static void call(void* job, uint64_t, void**, TaskGroup*) { static_cast<CallableJob*>(job)->callable(); }
            Callable callable;
        };
        return new CallableJob(std::move(callable));
    }

    /// Links jobs into a chain, which is submitted in one call.
    void setNext(Job* job) { next = job; }

private:
    friend class ThreadPool;

    Function function;
    void* arg;
    uint64_t user;
    TaskGroup* group = nullptr;
    Job* next = nullptr;
};

} // namespace Zorvik

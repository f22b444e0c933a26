#pragma once

#include "core/jobs/LockFreeQueue.h"

#include <boost/function.hpp>

#include <atomic>
#include <cstdint>

union SDL_Event;

namespace Zorvik {

/// Carries calls from any thread to the one thread that drains the queue, in the order they were posted.
/// Calls that are still queued when it is destroyed are discarded.
class CallQueue {
public:
    using Call = boost::function<void()>;

    /// The calling thread is the first owner. With `useSdlEvents`, calls travel as SDL user events and are run by the
    /// event pump; otherwise they wait for `runAll`.
    explicit CallQueue(bool useSdlEvents = false);

    /// Makes the calling thread the owner, for a queue whose draining thread changes.
    void takeOwnership();

    /// Never blocks.
    void post(Call call);

    /// Returns when `call` has run on the owner thread: at once if that is the caller, else when it is drained.
    void invokeAndWait(const Call& call);

    /// For the draining thread only.
    bool tryPop(Call& call);

    /// For the draining thread only. Also runs the calls that are posted meanwhile.
    void runAll();

    /// Runs and frees the call that an `SDL_USEREVENT` carries.
    static void runPosted(const SDL_Event& event);

private:
    std::atomic<uint64_t> ownerThread;
    const bool useSdlEvents;
    LockFreeQueue<Call> calls;
};

/// Runs its calls on the main thread, while that pumps events. SDL must be initialised before anything is posted.
[[nodiscard]] CallQueue& mainCallQueue();

} // namespace Zorvik

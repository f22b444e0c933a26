#include "runtime/CallQueue.h"

#include "core/Log.h"
#include "core/String.h"

#include <SDL_events.h>
#include <SDL_thread.h>

#include <future>
#include <memory>

namespace Zorvik {

namespace {

// Static initialisation runs on the main thread, which thereby owns its queue whoever posts to it first.
[[maybe_unused]] const CallQueue& ownedByMainThread = mainCallQueue();

void pushSdlEvent(CallQueue::Call call) {
    auto* copy = new CallQueue::Call(std::move(call));
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    event.user.data1 = copy;
    if (SDL_PushEvent(&event) <= 0) {
        logError(String("CallQueue: Couldn't post to the main thread: ") + SDL_GetError());
        delete copy;
    }
}

} // namespace

CallQueue::CallQueue(bool useSdlEvents) : ownerThread(SDL_ThreadID()), useSdlEvents(useSdlEvents) {}

void CallQueue::takeOwnership() {
    ownerThread = SDL_ThreadID();
}

void CallQueue::post(Call call) {
    if (useSdlEvents)
        pushSdlEvent(std::move(call));
    else
        calls.push(std::move(call));
}

void CallQueue::invokeAndWait(const Call& call) {
    if (ownerThread == SDL_ThreadID()) {
        call();
        return;
    }

    // The posted call alone owns the promise, so the wait also ends if the call throws or is discarded.
    auto promise = std::make_shared<std::promise<void>>();
    const std::future<void> done = promise->get_future();
    post([&call, promise = std::move(promise)] {
        call();
        promise->set_value();
    });
    done.wait();
}

bool CallQueue::tryPop(Call& call) {
    return calls.tryPop(call);
}

void CallQueue::runAll() {
    for (Call call; tryPop(call); call.clear())
        call();
}

void CallQueue::runPosted(const SDL_Event& event) {
    const std::unique_ptr<Call> call(static_cast<Call*>(event.user.data1));
    (*call)();
}

CallQueue& mainCallQueue() {
    static CallQueue queue(true);
    return queue;
}

} // namespace Zorvik

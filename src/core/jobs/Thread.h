#pragma once

#include <boost/function.hpp>

struct SDL_Thread;

namespace Zorvik {

class String;

/// An operating-system thread. Only its owner may use this object.
class Thread {
public:
    /// The exit code of a thread that a `ZorvException` ended.
    static constexpr int FAILED = -1;

    Thread() = default;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    /// Doesn't wait: a thread that wasn't joined goes on by itself.
    ~Thread();

    /// Runs `body` and then `finish` on a new thread; one that was started earlier goes on by itself.
    /// A `ZorvException` from either is shown in a message box, and `finish` runs even if `body` threw one.
    bool start(boost::function<int()> body, const String& name, boost::function<void()> finish = {});

    /// Waits for the thread to end and returns its exit code, or 0 when none is attached.
    int join();

    [[nodiscard]] bool isAttached() const { return handle != nullptr; }

private:
    SDL_Thread* handle = nullptr;
};

} // namespace Zorvik

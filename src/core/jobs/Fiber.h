#pragma once

#include <cstddef>

namespace Zorvik {

/// A call stack that can be suspended and resumed. It stays on the thread that first ran it.
class Fiber {
public:
    /// Must never return. A fiber ends by switching away for the last time.
    using Body = void (*)(void* data);

    /// The stack that the calling thread is running on, so that other fibers can switch back to it.
    Fiber();

    /// A fiber with a stack of its own, which starts `body` when it is first switched to.
    Fiber(Body body, void* data);

    Fiber(const Fiber&) = delete;
    Fiber& operator=(const Fiber&) = delete;

    /// Frees the stack without unwinding it.
    ~Fiber();

    /// Suspends this fiber, which must be the running one, until another switches back to it.
    void switchTo(Fiber& next);

private:
    struct Switch;

    Body body = nullptr;
    void* data = nullptr;
    void* handle = nullptr; ///< Where the fiber resumes, while it is suspended.
    void* stackBottom = nullptr;
    size_t stackSize = 0;
    void* sanitizerState = nullptr;
};

} // namespace Zorvik

#include "core/jobs/Fiber.h"

#include <boost/context/detail/fcontext.hpp>
#include <boost/context/protected_fixedsize_stack.hpp>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#elif defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

#include <cstdlib>

namespace Zorvik {

namespace {

using boost::context::detail::transfer_t;
using StackAllocator = boost::context::protected_fixedsize_stack;

// As much as a thread gets: the script compiler and GL drivers recurse deeply. Untouched pages cost nothing.
constexpr size_t STACK_SIZE = size_t{8} << 20;

} // namespace

/// One jump between fibers. It tells the sanitizers about the change of stack, which Boost's fiber class doesn't.
struct Fiber::Switch {
    Fiber& from;
    Fiber& to;

    void jump() {
#if defined(__SANITIZE_ADDRESS__)
        __sanitizer_start_switch_fiber(&from.sanitizerState, to.stackBottom, to.stackSize);
#elif defined(__SANITIZE_THREAD__)
        __tsan_switch_to_fiber(to.sanitizerState, 0);
#endif
        arrive(boost::context::detail::jump_fcontext(to.handle, this));
    }

    /// The first thing a fiber does when it gets the thread. Returns that fiber.
    static Fiber& arrive(transfer_t transfer) {
        auto& [from, to] = *static_cast<Switch*>(transfer.data);
#if defined(__SANITIZE_ADDRESS__)
        __sanitizer_finish_switch_fiber(to.sanitizerState, const_cast<const void**>(&from.stackBottom),
                                        &from.stackSize);
#endif
        from.handle = transfer.fctx;
        return to;
    }

    [[noreturn]] static void fiberEntry(transfer_t transfer) {
        const Fiber& fiber = arrive(transfer);
        fiber.body(fiber.data);
        std::abort();
    }
};

#if defined(__SANITIZE_THREAD__)
Fiber::Fiber() : sanitizerState(__tsan_get_current_fiber()) {}
#else
Fiber::Fiber() = default;
#endif

Fiber::Fiber(Body body, void* data) : body(body), data(data) {
    const boost::context::stack_context stack = StackAllocator(STACK_SIZE).allocate();
    stackBottom = static_cast<char*>(stack.sp) - stack.size;
    stackSize = stack.size;
    handle = boost::context::detail::make_fcontext(stack.sp, stack.size, Switch::fiberEntry);
#if defined(__SANITIZE_THREAD__)
    sanitizerState = __tsan_create_fiber(0);
#endif
}

Fiber::~Fiber() {
    if (!body)
        return;
#if defined(__SANITIZE_ADDRESS__)
    // The frames that were never unwound would leave their red zones on whatever is mapped here next.
    __asan_unpoison_memory_region(stackBottom, stackSize);
#elif defined(__SANITIZE_THREAD__)
    __tsan_destroy_fiber(sanitizerState);
#endif
    boost::context::stack_context stack;
    stack.sp = static_cast<char*>(stackBottom) + stackSize;
    stack.size = stackSize;
    StackAllocator(STACK_SIZE).deallocate(stack);
}

void Fiber::switchTo(Fiber& next) {
    Switch{*this, next}.jump();
}

} // namespace Zorvik

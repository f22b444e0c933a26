/*
 * Carries SDL events from the main thread to the script thread. On the main thread, `pump` polls
 * and `dispatch` sorts: events for controls go straight into each control's own input queue,
 * events for a window wait in `windowEvents` beside a weak reference to it. On the script thread,
 * `update` empties that queue into the windows' inputs and has them fire.
 */
#include "runtime/EventLoop.h"

#include "runtime/CallQueue.h"
#include "runtime/Control.h"
#include "runtime/Window.h"

#include <SDL_timer.h>

namespace Zorvik {

namespace {

// `attachWindow`, `detachWindow` and `findWindow` must share this name, as SDL looks window data
// up by it.
constexpr const char* WINDOW_DATA = "Obj";
constexpr uint32_t IDLE_WAIT_MS = 1;

// Atomic because the main thread changes it while `update` reads it on the script thread.
std::atomic<uint32_t> attachedWindows = 0;

bool asksToClose(const SDL_Event& event) {
    return event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE;
}

} // namespace

EventLoop& EventLoop::global() {
    static EventLoop loop;
    return loop;
}

// The SDL window's data owns this heap copy of the reference. Pair each call with one
// `detachWindow`, which frees the copy and balances the count.
void EventLoop::attachWindow(SDL_Window* sdlWindow, const WeakPtr<Window>& window) {
    SDL_SetWindowData(sdlWindow, WINDOW_DATA, new WeakPtr<Window>(window));
    ++attachedWindows;
}

void EventLoop::detachWindow(SDL_Window* sdlWindow) {
    // SDL returns the previous pointer, so one call both clears the entry and yields the copy to
    // delete.
    delete static_cast<WeakPtr<Window>*>(SDL_SetWindowData(sdlWindow, WINDOW_DATA, nullptr));
    --attachedWindows;
}

bool EventLoop::pump(bool wait) {
    SDL_Event event;
    if (wait) {
        while (!SDL_PollEvent(&event))
            SDL_Delay(IDLE_WAIT_MS);
        dispatch(event);
    }
    while (SDL_PollEvent(&event))
        dispatch(event);
    return running;
}

void EventLoop::dispatch(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: running = false; break;
    case SDL_WINDOWEVENT: queueToWindow(event); break;
    case SDL_MOUSEMOTION:
        // The pointer goes back to the centre, and the motion is still delivered below.
        if (SDL_GetRelativeMouseMode())
            centerMouse(event.motion.windowID);
        [[fallthrough]];
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
        queueToControls(event);
        queueToWindow(event);
        break;
    // Controller events name no window, so only controls receive them.
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERDEVICEREMAPPED: queueToControls(event); break;
    case SDL_USEREVENT: CallQueue::runPosted(event); break;
    default: break;
    }
}

void EventLoop::update() {
    Array<WeakPtr<Window>> pendingWindows;
    bool closedByUser = false;
    for (WindowEvent routed; windowEvents.tryPop(routed);) {
        // Noted before the lock, so that a close counts even if its window is already gone.
        closedByUser = closedByUser || asksToClose(routed.event);
        const SharedPtr<Window> window = routed.window.lock();
        if (!window)
            continue;
        window->get_Input().queueEvent(routed.event);
        if (!pendingWindows.contains(routed.window))
            pendingWindows.add(routed.window);
    }

    // Locked again, since a handler fired for an earlier window may have released this one.
    for (const WeakPtr<Window>& pending : pendingWindows) {
        if (const SharedPtr<Window> window = pending.lock())
            window->get_Input().update();
    }

    // SDL asks to quit when the only window is closed, which none is when several are closed within a frame.
    if (closedByUser && attachedWindows == 0)
        running = false;
}

void EventLoop::addControl(Control& control) {
    const std::lock_guard lock(mutex);
    controls.add(&control);
}

// Delivery holds the same mutex, so it can't be using the control once this returns. Remove a
// control before destroying it, as the list holds bare pointers.
void EventLoop::removeControl(Control& control) {
    const std::lock_guard lock(mutex);
    controls.remove(&control);
}

WeakPtr<Window> EventLoop::findWindow(uint32_t sdlWindowId) {
    SDL_Window* sdlWindow = SDL_GetWindowFromID(sdlWindowId);
    const void* cell = sdlWindow ? SDL_GetWindowData(sdlWindow, WINDOW_DATA) : nullptr;
    return cell ? *static_cast<const WeakPtr<Window>*>(cell) : WeakPtr<Window>();
}

void EventLoop::centerMouse(uint32_t sdlWindowId) {
    if (findWindow(sdlWindowId).expired())
        return;
    SDL_Window* sdlWindow = SDL_GetWindowFromID(sdlWindowId);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(sdlWindow, &width, &height);
    SDL_WarpMouseInWindow(sdlWindow, width / 2, height / 2);
}

void EventLoop::queueToControls(const SDL_Event& event) {
    const std::lock_guard lock(mutex);
    // With three controls this visits 2, 1, 0; with none, the test fails before the unsigned index
    // is used.
    for (uint32_t index = controls.count(); index-- > 0;)
        controls[index]->get_Input().queueEvent(event);
}

void EventLoop::queueToWindow(const SDL_Event& event) {
    // Window, keyboard and mouse events all begin alike, with the window's id.
    WeakPtr<Window> window = findWindow(event.window.windowID);
    if (!window.expired())
        windowEvents.push({std::move(window), event});
}

} // namespace Zorvik

#pragma once

#include "core/Array.h"
#include "core/SharedPtr.h"
#include "core/jobs/LockFreeQueue.h"

#include <SDL_events.h>

#include <atomic>
#include <mutex>

namespace Zorvik {

class Control;
class Window;

/// Pumps SDL's events on the main thread and hands them to the script thread, where the input events fire.
///
/// The main thread knows windows by weak reference only. Were it to hold one, it might be the last to let go, and
/// would destroy the window's script delegates while a script runs.
class EventLoop {
public:
    [[nodiscard]] static EventLoop& global();

    /// Routes the events of an SDL window to `window`. Main thread only.
    static void attachWindow(SDL_Window* sdlWindow, const WeakPtr<Window>& window);

    /// Call it before destroying an attached SDL window. Main thread only.
    static void detachWindow(SDL_Window* sdlWindow);

    /// Dispatches every pending event; with `wait`, at least one. Returns `isRunning()`. Main thread only.
    bool pump(bool wait);

    /// Main thread only.
    void dispatch(const SDL_Event& event);

    /// Lets each window that has received events fire them. Script thread only, once a frame.
    void update();

    /// The control's input receives the keyboard, mouse and controller events until it is removed. From any thread.
    void addControl(Control& control);
    void removeControl(Control& control);

    /// False for good once the user or a signal has asked the program to quit.
    [[nodiscard]] bool isRunning() const { return running; }

private:
    struct WindowEvent {
        WeakPtr<Window> window;
        SDL_Event event;
    };

    static WeakPtr<Window> findWindow(uint32_t sdlWindowId);
    static void centerMouse(uint32_t sdlWindowId);
    void queueToControls(const SDL_Event& event);
    void queueToWindow(const SDL_Event& event);

    std::mutex mutex;
    Array<Control*> controls; ///< Guarded by `mutex`.
    LockFreeQueue<WindowEvent> windowEvents;
    std::atomic<bool> running = true;
};

} // namespace Zorvik

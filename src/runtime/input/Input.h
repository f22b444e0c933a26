#pragma once

#include "runtime/input/EventMap.h"
#include "runtime/input/InputCodes.h"

#include <memory>

union SDL_Event;
struct SDL_KeyboardEvent;
struct SDL_WindowEvent;

namespace Zorvik {

class Window;
template <class T>
class LockFreeQueue;

/// Turns SDL's keyboard, mouse and window events into engine events. Script thread only, but for `queueEvent`.
class Input {
public:
    /// `window` is the window that this input is a part of, if any.
    explicit Input(Window* window = nullptr);
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
    virtual ~Input();

    /// From any thread. Never blocks.
    void queueEvent(const SDL_Event& event);

    /// Fires the events for all that has been queued.
    void update();

    /// (key, repeat), for the first press and for each automatic repeat. `ZK_ANY` is no wildcard here: use `keys`.
    Event& key(zKeyCode code) { return keyEvents[code]; }
    Event& keys() { return anyKeyEvent; }

    /// (key), for the first press only.
    Event& keyDown(zKeyCode code) { return code == ZK_ANY ? anyKeyDownEvent : keyDownEvents[code]; }
    Event& keyUp(zKeyCode code) { return code == ZK_ANY ? anyKeyUpEvent : keyUpEvents[code]; }

    /// (button, x, y), in pixels from the window's top left.
    Event& mouseButtonDown(zMouseButton button);
    Event& mouseButtonUp(zMouseButton button);

    /// (x, y, relative x, relative y)
    Event& mouseMove() { return moveEvent; }

    /// (amount in x, amount in y)
    Event& mouseWheel() { return wheelEvent; }

    /// (window, width, height), once the window has its new size.
    Event& windowResize() { return resizeEvent; }

    /// (window, whether it gained the focus)
    Event& windowFocusChanged() { return focusEvent; }

    /// These give the state that the main thread saw last, which may be ahead of the events fired so far.
    [[nodiscard]] bool keyIsPressed(zKeyCode code) const;
    [[nodiscard]] bool mouseButtonIsPressed(zMouseButton button) const;

protected:
    virtual void handleEvent(const SDL_Event& event);

private:
    void handleKeyDown(const SDL_KeyboardEvent& event);
    void handleWindowEvent(const SDL_WindowEvent& event);

    Window* const window;
    const std::unique_ptr<LockFreeQueue<SDL_Event>> eventQueue;

    EventMap keyUpEvents;
    EventMap keyDownEvents;
    EventMap keyEvents;
    EventMap mouseButtonUpEvents;
    EventMap mouseButtonDownEvents;

    Event wheelEvent;
    Event moveEvent;
    Event anyMouseButtonDownEvent;
    Event anyMouseButtonUpEvent;
    Event anyKeyEvent;
    Event anyKeyUpEvent;
    Event anyKeyDownEvent;
    Event resizeEvent;
    Event focusEvent;
};

} // namespace Zorvik

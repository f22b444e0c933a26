/*
 * Queues SDL events from other threads and fires the matching engine events on the script thread.
 * `update` takes them in turn and passes each to the virtual `handleEvent`, where a derived class
 * can add its own kinds. Most kinds fire both a general event and one looked up by key or button.
 */
#include "runtime/input/Input.h"

#include "core/Log.h"
#include "core/jobs/LockFreeQueue.h"
#include "runtime/Window.h"

#include <SDL_events.h>

namespace Zorvik {

namespace {

// `SDL_GetMouseState` returns a 32-bit mask with one bit for each button.
constexpr int32_t MOUSE_MASK_BITS = 32;

void fireKeyState(Event& anyKey, EventMap& byKey, SDL_Keycode code) {
    const Argument key(static_cast<uint32_t>(code));
    anyKey.fire(key);
    byKey[code].fire(key);
}

void fireMouseButton(Event& anyButton, EventMap& byButton, const SDL_MouseButtonEvent& event) {
    const int32_t button = event.button;
    anyButton.fire(button, event.x, event.y);
    byButton[button].fire(button, event.x, event.y);
}

} // namespace

Input::Input(Window* window) : window(window), eventQueue(std::make_unique<LockFreeQueue<SDL_Event>>()) {}

// Defined here because deleting the queue needs the complete `LockFreeQueue`, which the header
// only declares.
Input::~Input() = default;

void Input::queueEvent(const SDL_Event& event) {
    eventQueue->push(event);
}

void Input::update() {
    // Events queued while handlers run are also taken, until the queue is found empty.
    for (SDL_Event event; eventQueue->tryPop(event);)
        handleEvent(event);
}

Event& Input::mouseButtonDown(zMouseButton button) {
    return button == ZMB_ANY ? anyMouseButtonDownEvent : mouseButtonDownEvents[button];
}

Event& Input::mouseButtonUp(zMouseButton button) {
    return button == ZMB_ANY ? anyMouseButtonUpEvent : mouseButtonUpEvents[button];
}

bool Input::keyIsPressed(zKeyCode code) const {
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    // SDL's state array is indexed by scan code, the physical key, so the key code is first
    // translated through the current layout.
    const SDL_Scancode scanCode = SDL_GetScancodeFromKey(code);
    return scanCode < count && state[scanCode] == SDL_PRESSED;
}

bool Input::mouseButtonIsPressed(zMouseButton button) const {
    // The range check keeps the shift between 0 and 31; `ZMB_ANY` would make it negative.
    // `ZMB_RIGHT` is 3, so it tests bit 2, a mask of 4.
    return button >= ZMB_LEFT && button <= MOUSE_MASK_BITS &&
           (SDL_GetMouseState(nullptr, nullptr) & (1U << (button - ZMB_LEFT))) != 0;
}

void Input::handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN: handleKeyDown(event.key); break;
    case SDL_KEYUP: fireKeyState(anyKeyUpEvent, keyUpEvents, event.key.keysym.sym); break;
    case SDL_MOUSEMOTION: moveEvent.fire(event.motion.x, event.motion.y, event.motion.xrel, event.motion.yrel); break;
    case SDL_MOUSEBUTTONDOWN: fireMouseButton(anyMouseButtonDownEvent, mouseButtonDownEvents, event.button); break;
    case SDL_MOUSEBUTTONUP: fireMouseButton(anyMouseButtonUpEvent, mouseButtonUpEvents, event.button); break;
    case SDL_MOUSEWHEEL: wheelEvent.fire(event.wheel.x, event.wheel.y); break;
    case SDL_WINDOWEVENT: handleWindowEvent(event.window); break;
    default: break;
    }
}

void Input::handleKeyDown(const SDL_KeyboardEvent& event) {
    const SDL_Keycode code = event.keysym.sym;
    // Holding a key down thus fires `keyDown` once, but the `key` events below for every repeat.
    if (!event.repeat)
        fireKeyState(anyKeyDownEvent, keyDownEvents, code);

    const Argument key(static_cast<uint32_t>(code));
    const Argument repeat(static_cast<int8_t>(event.repeat));
    // Here the event of the single key fires before the general one, the reverse of
    // `fireKeyState`.
    keyEvents[code].fire(key, repeat);
    anyKeyEvent.fire(key, repeat);
}

void Input::handleWindowEvent(const SDL_WindowEvent& event) {
    // `ControlInput` has no window. `EventLoop` sends window events only to windows, so they don't
    // arrive there.
    if (!window) {
        logWarning("This should never happen!");
        return;
    }
    // An event may have been under way while its SDL window was closed, and perhaps replaced.
    if (!window->getHandle() || window->getHandle()->id() != event.windowID)
        return;

    switch (event.event) {
    case SDL_WINDOWEVENT_RESIZED:
        // Resized before firing, so handlers that query the window find the size they are given.
        window->resized(static_cast<uint32_t>(event.data1), static_cast<uint32_t>(event.data2));
        resizeEvent.fire(window, window->width, window->height);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: focusEvent.fire(window, true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: focusEvent.fire(window, false); break;
    case SDL_WINDOWEVENT_CLOSE: window->close(); break;
    default: break;
    }
}

} // namespace Zorvik

/*
 * Supplies what tests need to use SDL without a user: its start and end, a plain window, a game
 * pad driven by code and ready-made events. A fixture derived from SdlTest can use SDL in its own
 * members, since they are created after SDL_Init and destroyed before SDL_Quit. The window handle
 * registers its SDL window with EventLoop, which links it to the engine's Window. The event
 * builders let a test queue input by hand, with no device behind it.
 */
#pragma once

#include "runtime/EventLoop.h"
#include "runtime/Window.h"
#include "support/LogCapture.h"
#include "support/NoDisplay.h"

#include <SDL.h>
#include <gmock/gmock.h>

namespace Zorvik::Test {

/// SDL, initialised as the program does it but without a display.
class SdlTest : public testing::Test {
protected:
    SdlTest() {
        // Comes before SDL_Init, because that is where SDL chooses its video driver.
        disconnectFromDisplay();
        // By default SDL drops pad input while none of the program's windows has the focus, and a
        // test window may not get it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        EXPECT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    }
    ~SdlTest() override { SDL_Quit(); }

    LogCapture log;
};

/// An SDL window that nothing draws into, for tests that run on the main thread alone.
class PlainWindowHandle : public WindowHandle {
public:
    /// Becomes the window's handle.
    static PlainWindowHandle& giveTo(Window& window) {
        auto* handle = new PlainWindowHandle(window);
        window.setHandle(handle);
        return *handle;
    }

    void setVSync(bool on) override { vSync = on; }
    void setGrabInput(bool grab) override { SDL_SetRelativeMouseMode(grab ? SDL_TRUE : SDL_FALSE); }
    void setCursorPos(int32_t x, int32_t y) override { SDL_WarpMouseInWindow(sdlWindow, x, y); }

    void open() override {
        sdlWindow = SDL_CreateWindow("Test", 0, 0, static_cast<int>(window.width), static_cast<int>(window.height), 0);
        // Can only follow the creation, as it takes the SDL window that was just made.
        EventLoop::attachWindow(sdlWindow, &window);
    }

    void close() override {
        // Makes a second close(), or one without open(), do nothing.
        if (!sdlWindow)
            return;
        // The order matters: the window is detached while it still exists, then the pointer is
        // cleared as the window is destroyed, so that isOpen() turns false.
        EventLoop::detachWindow(sdlWindow);
        SDL_DestroyWindow(std::exchange(sdlWindow, nullptr));
    }

    [[nodiscard]] bool isOpen() const override { return sdlWindow != nullptr; }
    // There are no targets to recreate, so it only notes the width at the time of the call for a
    // test to compare.
    void recreateTargets() override { targetWidth = window.width; }
    [[nodiscard]] uint32_t getDisplayIndex() const override { return SDL_GetWindowDisplayIndex(sdlWindow); }
    [[nodiscard]] uint32_t id() const override { return SDL_GetWindowID(sdlWindow); }

    bool vSync = false;
    uint32_t targetWidth = 0;

private:
    explicit PlainWindowHandle(Window& window) : window(window) {}

    // A reference, so the handle must not be used once its window is gone.
    Window& window;
    SDL_Window* sdlWindow = nullptr;
};

/// A game pad that the test plugs in and works.
class VirtualPad {
public:
    // Attaching yields a device index, a position in SDL's list. Opening that index gives the
    // joystick that the setters and id() work on, so they need plugIn() first.
    void plugIn() {
        index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, BUTTON_COUNT, 0);
        joystick = SDL_JoystickOpen(index);
    }

    void unplug() {
        // The joystick is closed before its device is taken away; from here on id() and the
        // setters must not be used until the next plugIn().
        SDL_JoystickClose(joystick);
        SDL_JoystickDetachVirtual(index);
    }

    // The change becomes an event only when SDL next updates its joysticks, which SDL_PollEvent
    // does.
    void setButton(int button, bool pressed) { SDL_JoystickSetVirtualButton(joystick, button, pressed); }
    void setAxis(int axis, int16_t value) { SDL_JoystickSetVirtualAxis(joystick, axis, value); }
    // The instance id, which differs from the index above and is what SDL's button and axis events
    // carry.
    [[nodiscard]] int32_t id() const { return SDL_JoystickInstanceID(joystick); }

private:
    static constexpr int BUTTON_COUNT = 15;

    int index = -1;
    SDL_Joystick* joystick = nullptr;
};

inline SDL_Event keyEvent(SDL_EventType type, SDL_Keycode key, bool repeat = false) {
    SDL_Event event{type};
    event.key.keysym.sym = key;
    event.key.repeat = repeat;
    return event;
}

inline SDL_Event buttonEvent(SDL_EventType type, uint8_t button, int x, int y) {
    SDL_Event event{type};
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

inline SDL_Event motionEvent(int x, int y, int relativeX = 0, int relativeY = 0) {
    SDL_Event event{SDL_MOUSEMOTION};
    event.motion.x = x;
    event.motion.y = y;
    event.motion.xrel = relativeX;
    event.motion.yrel = relativeY;
    return event;
}

inline SDL_Event wheelEvent(int x, int y) {
    SDL_Event event{SDL_MOUSEWHEEL};
    event.wheel.x = x;
    event.wheel.y = y;
    return event;
}

inline SDL_Event windowEvent(SDL_WindowEventID what, int data1 = 0, int data2 = 0) {
    SDL_Event event{SDL_WINDOWEVENT};
    event.window.event = what;
    event.window.data1 = data1;
    event.window.data2 = data2;
    return event;
}

} // namespace Zorvik::Test

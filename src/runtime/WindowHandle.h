#pragma once

#include "core/SharedPtr.h"

#include <cstdint>

namespace Zorvik {

/// The platform's side of a `Window`, which the renderer provides. Called on the script thread.
class WindowHandle : public zRefBase {
public:
    virtual void setVSync(bool on) = 0;
    virtual void setGrabInput(bool grab) = 0;
    virtual void setCursorPos(int32_t x, int32_t y) = 0;

    /// The SDL window receives input only once it has been given to `EventLoop::attachWindow`.
    virtual void open() = 0;
    virtual void close() = 0;
    [[nodiscard]] virtual bool isOpen() const = 0;

    /// SDL's id of the window, which is new each time it is opened; 0 while it is closed.
    [[nodiscard]] virtual uint32_t id() const = 0;

    /// The window's width or height has changed.
    virtual void recreateTargets() = 0;

    [[nodiscard]] virtual uint32_t getDisplayIndex() const = 0;
};

} // namespace Zorvik

#pragma once

#include "runtime/input/EventMap.h"
#include "runtime/input/InputCodes.h"

namespace Zorvik {

/// The events that a `GameController` fires for itself and a `ControlInput` fires for all of them.
/// The first argument of each is the controller.
class ControllerEvents {
public:
    Event& controllerAttached() { return attachedEvent; }
    Event& controllerDetached() { return detachedEvent; }
    Event& controllerRemapped() { return remappedEvent; }

    /// (controller, axis, value), with the dead zone applied.
    Event& controllerAxisMotion(zControllerAxis axis) { return axisEvents[axis]; }

    /// (controller, button)
    Event& controllerButtonDown(zControllerButton button) { return buttonDownEvents[button]; }
    Event& controllerButtonUp(zControllerButton button) { return buttonUpEvents[button]; }

protected:
    ~ControllerEvents() = default;

private:
    Event attachedEvent;
    Event detachedEvent;
    Event remappedEvent;
    EventMap buttonDownEvents;
    EventMap buttonUpEvents;
    EventMap axisEvents;
};

} // namespace Zorvik

/*
 * Adds game controllers to the keyboard and mouse handling of `Input`. Queued events reach
 * `handleEvent`, which opens added devices through `attach`, finds the controller for the other
 * device events by instance id, and leaves the rest to the base class. `knownControllers` owns the
 * objects and keeps them after removal, while `controllersById` points only to those attached now.
 */
#include "runtime/input/ControlInput.h"

#include <SDL_events.h>

#include <array>

namespace Zorvik {

namespace {

// SDL writes the 16 bytes of a GUID as 32 hexadecimal digits; the buffer adds one place for the
// terminator.
constexpr size_t GUID_LENGTH = 32;

std::string guidOf(SDL_GameController* controller) {
    std::array<char, GUID_LENGTH + 1> text{};
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(SDL_GameControllerGetJoystick(controller)), text.data(), text.size());
    return text.data();
}

} // namespace

// Queues made-up events rather than calling `attach`, so these devices take the same path through
// `update` as those plugged in later.
ControlInput::ControlInput() {
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (!SDL_IsGameController(index))
            continue;
        SDL_Event added{};
        added.type = SDL_CONTROLLERDEVICEADDED;
        added.cdevice.which = index;
        queueEvent(added);
    }
}

// This hides the base method without overriding it: a call through `ControllerEvents` goes to the
// map of single buttons.
Event& ControlInput::controllerButtonDown(zControllerButton button) {
    return button == ZCB_ANY ? anyButtonDownEvent : ControllerEvents::controllerButtonDown(button);
}

Event& ControlInput::controllerButtonUp(zControllerButton button) {
    return button == ZCB_ANY ? anyButtonUpEvent : ControllerEvents::controllerButtonUp(button);
}

void ControlInput::handleEvent(const SDL_Event& event) {
    switch (event.type) {
    // For this event alone `which` is a device index; for the others it is an instance id.
    case SDL_CONTROLLERDEVICEADDED: attach(event.cdevice.which); break;
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERDEVICEREMAPPED:
        // All of these begin alike, with the device's id.
        if (const auto found = controllersById.find(event.cdevice.which); found != controllersById.end())
            handleControllerEvent(event, *found->second);
        break;
    default: Input::handleEvent(event);
    }
}

void ControlInput::attach(int deviceIndex) {
    SDL_GameController* opened = SDL_GameControllerOpen(deviceIndex);
    if (!opened)
        return;

    // A GUID not seen before creates an empty entry, which is filled through this reference.
    SharedPtr<GameController>& controller = knownControllers[guidOf(opened)];
    if (controller)
        controller->reattach(opened);
    else
        controller = makeShared<GameController>(opened);
    // Done after `reattach`, because the id belongs to the newly opened device.
    controllersById[controller->instanceId()] = controller.get();

    const Argument source(controller.get());
    controllerAttached().fire(source);
    controller->controllerAttached().fire(source);
}

void ControlInput::handleControllerEvent(const SDL_Event& event, GameController& controller) {
    const Argument source(&controller);
    const std::array<ControllerEvents*, 2> targets{this, &controller};

    switch (event.type) {
    case SDL_CONTROLLERAXISMOTION: {
        const auto axis = static_cast<zControllerAxis>(event.caxis.axis);
        // The value is read now, not taken from the event, so it has the dead zone applied and may
        // be newer than the motion that is reported.
        for (ControllerEvents* target : targets)
            target->controllerAxisMotion(axis).fire(source, int32_t{axis}, controller.getAxisValue(axis));
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
        const auto button = static_cast<zControllerButton>(event.cbutton.button);
        (down ? anyButtonDownEvent : anyButtonUpEvent).fire(source, int32_t{button});
        for (ControllerEvents* target : targets)
            (down ? target->controllerButtonDown(button) : target->controllerButtonUp(button))
                .fire(source, int32_t{button});
        break;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
        // Both steps come before firing, so handlers find the controller disconnected. The object
        // lives on in `knownControllers`.
        controllersById.erase(event.cdevice.which);
        controller.detach();
        for (ControllerEvents* target : targets)
            target->controllerDetached().fire(source);
        break;
    case SDL_CONTROLLERDEVICEREMAPPED:
        for (ControllerEvents* target : targets)
            target->controllerRemapped().fire(source);
        break;
    default: break;
    }
}

} // namespace Zorvik

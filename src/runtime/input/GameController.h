#pragma once

#include "core/Map.h"
#include "core/SharedPtr.h"
#include "runtime/input/ControllerEvents.h"

using SDL_GameController = struct _SDL_GameController; // NOLINT(bugprone-reserved-identifier): SDL's own name.

namespace Zorvik {

/// A game pad, known by its GUID. It keeps its dead zones and subscriptions while it is unplugged, and reads as
/// released and centred then. Script thread only.
class GameController : public zRefBase, public ControllerEvents {
public:
    /// Takes an open controller.
    explicit GameController(SDL_GameController* controller) : controller(controller) {}

    [[nodiscard]] bool buttonIsPressed(zControllerButton button) const;

    /// From about -1 to 1, and 0 inside the dead zone. Values outside it aren't rescaled.
    [[nodiscard]] float getAxisValue(zControllerAxis axis);

    /// `size` is clamped to [0, 1].
    void setDeadZone(zControllerAxis axis, float size);
    void setDeadZones(float size);
    [[nodiscard]] float getDeadZone(zControllerAxis axis) { return deadZones[axis]; }

    [[nodiscard]] bool isConnected() const { return controller != nullptr; }

    /// SDL's id of the device, which is new each time it is plugged in; -1 while it isn't.
    [[nodiscard]] int32_t instanceId() const;

    /// Reads from this open controller from now on.
    void reattach(SDL_GameController* opened);
    void detach();

private:
    void logChange(const char* change) const;

    SDL_GameController* controller;
    Map<zControllerAxis, float> deadZones;
};

} // namespace Zorvik

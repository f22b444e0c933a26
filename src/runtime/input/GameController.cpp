/*
 * Reads a pad through SDL while `controller` is set and gives neutral values while it is null.
 * `reattach` and `detach` switch between the two states and leave the dead zones untouched.
 */
#include "runtime/input/GameController.h"

#include "core/Log.h"
#include "core/String.h"

#include <SDL_gamecontroller.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Zorvik {

bool GameController::buttonIsPressed(zControllerButton button) const {
    return controller && SDL_GameControllerGetButton(controller, static_cast<SDL_GameControllerButton>(button)) != 0;
}

float GameController::getAxisValue(zControllerAxis axis) {
    if (!controller)
        return 0.0f;
    const float raw = SDL_GameControllerGetAxis(controller, static_cast<SDL_GameControllerAxis>(axis));
    // SDL's range is -32768 to 32767, so the lowest value comes out slightly below -1.
    const float value = raw / SDL_JOYSTICK_AXIS_MAX;
    // With a dead zone of 0.2, a raw 3277 is about 0.1 and becomes 0, while 16384 stays at about
    // 0.5.
    return std::abs(value) < getDeadZone(axis) ? 0.0f : value;
}

void GameController::setDeadZone(zControllerAxis axis, float size) {
    deadZones[axis] = std::clamp(size, 0.0f, 1.0f);
}

void GameController::setDeadZones(float size) {
    // Relies on the axis codes being consecutive.
    for (int32_t axis = ZCA_LEFTX; axis <= ZCA_TRIGGERRIGHT; ++axis)
        setDeadZone(static_cast<zControllerAxis>(axis), size);
}

int32_t GameController::instanceId() const {
    return controller ? SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) : -1;
}

void GameController::reattach(SDL_GameController* opened) {
    // SDL counts how often a device has been opened, and `detach` closes it only once.
    if (opened == controller)
        SDL_GameControllerClose(opened);
    controller = opened;
    logChange(" reconnected");
}

void GameController::detach() {
    if (!controller)
        return;
    // Logged first, as the name is read from the controller while it is still open.
    logChange(" disconnected");
    SDL_GameControllerClose(std::exchange(controller, nullptr));
}

void GameController::logChange(const char* change) const {
    const char* name = SDL_GameControllerName(controller);
    echo(String("Contoller ") + (name ? name : "") + change);
}

} // namespace Zorvik

#pragma once

#include "runtime/input/GameController.h"
#include "runtime/input/Input.h"

#include <string>
#include <unordered_map>

namespace Zorvik {

/// The input of the whole program: the keyboard and mouse events of every window, and the game controllers.
/// It fires each controller event before the controller concerned does.
class ControlInput : public Input, public ControllerEvents {
public:
    /// The controllers that are plugged in already are attached by the first `update`.
    ControlInput();

    /// Here `ZCB_ANY` stands for every button, which it doesn't on a `GameController`.
    Event& controllerButtonDown(zControllerButton button);
    Event& controllerButtonUp(zControllerButton button);

private:
    void handleEvent(const SDL_Event& event) override;
    void attach(int deviceIndex);
    void handleControllerEvent(const SDL_Event& event, GameController& controller);

    Event anyButtonDownEvent;
    Event anyButtonUpEvent;

    /// Every controller that has been attached, by GUID. Pads of one model share a GUID, and so an object.
    std::unordered_map<std::string, SharedPtr<GameController>> knownControllers;
    std::unordered_map<int32_t, GameController*> controllersById;
};

} // namespace Zorvik

#pragma once

#include <cstdint>

namespace Zorvik {

/// Every other value is the SDL key code of a key. Scripts know those by name.
enum zKeyCode : int32_t { ZK_UNKNOWN = 0, ZK_ANY = 0 };

/// SDL's numbers.
enum zMouseButton : int32_t { ZMB_ANY, ZMB_LEFT, ZMB_MIDDLE, ZMB_RIGHT, ZMB_X1, ZMB_X2 };

/// SDL's numbers.
enum zControllerAxis : int32_t {
    ZCA_INVALID = -1,
    ZCA_LEFTX,
    ZCA_LEFTY,
    ZCA_RIGHTX,
    ZCA_RIGHTY,
    ZCA_TRIGGERLEFT,
    ZCA_TRIGGERRIGHT
};

/// SDL's numbers, but for `ZCB_ANY`. The buttons that SDL numbers from 15 to 20, such as paddles, have no name.
enum zControllerButton : int32_t {
    ZCB_BUTTON_INVALID = -1,
    ZCB_BUTTON_A,
    ZCB_BUTTON_B,
    ZCB_BUTTON_X,
    ZCB_BUTTON_Y,
    ZCB_BUTTON_BACK,
    ZCB_BUTTON_GUIDE,
    ZCB_BUTTON_START,
    ZCB_LEFTSTICK,
    ZCB_RIGHTSTICK,
    ZCB_LEFTSHOULDER,
    ZCB_RIGHTSHOULDER,
    ZCB_DPAD_UP,
    ZCB_DPAD_DOWN,
    ZCB_DPAD_LEFT,
    ZCB_DPAD_RIGHT,
    ZCB_ANY
};

} // namespace Zorvik

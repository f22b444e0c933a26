/*
 * Makes keyboard, mouse, window and game controller input available to scripts. A table of events
 * drives both passes: the first turns each row into a callback funcdef and an event type, the
 * second connects the two. Input objects hand out references to these events, some of them chosen
 * by a key, button or axis. Enums and the GameController type have to be declared before the table
 * is walked, because the callback parameters name them.
 */
#include "script_api/InputAPI.h"

#include "runtime/input/ControlInput.h"
#include "runtime/script/ScriptClass.h"

#include <SDL_keycode.h>

namespace Zorvik {

namespace {

// One event as scripts see it. The strings are pasted into AngelScript declarations, so a typing
// error shows up when the engine registers them and not when C++ is compiled.
struct EventType {
    // Name of the event type, which the accessors below return by reference.
    const char* name;
    // Name of the funcdef that a handler of this event has to match.
    const char* callback;
    // What stands between the parentheses of the funcdef. Parameter names are optional, as in the
    // row for KeyStateEvent.
    const char* parameters;
};

// A new row is enough to declare an event and its callback, but scripts reach it only once an
// accessor returns it. The name in a row and the name in the accessor's declaration must be the
// same.
constexpr EventType EVENT_TYPES[] = {
    {"KeyEvent", "KeyCallback", "zKeyCode key, zByte repeat"},
    {"KeyStateEvent", "KeyStateCallback", "zKeyCode"},
    {"MouseButtonEvent", "MouseButtonCallback", "zMouseButton button, zInt x, zInt y"},
    {"MouseMoveEvent", "MouseMoveCallback", "zInt x, zInt y, zInt dx, zInt dy"},
    {"MouseWheelEvent", "MouseWheelCallback", "zInt x, zInt y"},
    {"WindowResizeEvent", "WindowResizeCallback", "Window@, zUInt width, zUInt height"},
    {"WindowFocusChangedEvent", "FocusChangedCallback", "Window@, bool gotFocus"},
    {"ControllerAttachedEvent", "ControllerAttachedCallback", "GameController@"},
    {"ControllerDetachedEvent", "ControllerDetachedCallback", "GameController@"},
    {"ControllerAxisEvent", "ControllerAxisCallback", "GameController@, zControllerAxis, zFloat value"},
    {"ControllerButtonEvent", "ControllerButtonCallback", "GameController@, zControllerButton"},
    {"ControllerRemappedEvent", "ControllerRemappedCallback", "GameController@"},
};

// The numeric values come from the C++ constants, so scripts and engine agree on them without any
// translation.
void declareKeyAndMouseEnums(asIScriptEngine& engine) {
    declareEnum(engine, "zMouseButton",
                {{"ZMB_ANY", ZMB_ANY},
                 {"ZMB_LEFT", ZMB_LEFT},
                 {"ZMB_MIDDLE", ZMB_MIDDLE},
                 {"ZMB_RIGHT", ZMB_RIGHT},
                 {"ZMB_X1", ZMB_X1},
                 {"ZMB_X2", ZMB_X2}});

    // clang-format off
#define KEY(name) {"ZK_" #name, SDLK_##name}
    // KEY builds the script name and the SDL constant from one word: KEY(a) gives "ZK_a" with
    // SDLK_a, which is 97. Letters are lower case because SDL spells them so. Keys without a
    // character have bit 30 set, so KEY(F1) gives 1073741882, and the values are far too sparse to
    // index an array. The argument is only stringized and pasted, never expanded, so a platform
    // macro with a name such as DELETE does no harm. The first two entries are not SDL names and
    // are written out.
    declareEnum(engine, "zKeyCode", {
        {"ZK_UNKNOWN", ZK_UNKNOWN}, {"ZK_ANY", ZK_ANY},
        KEY(RETURN), KEY(ESCAPE), KEY(BACKSPACE), KEY(TAB), KEY(SPACE), KEY(EXCLAIM), KEY(QUOTEDBL), KEY(HASH),
        KEY(PERCENT), KEY(DOLLAR), KEY(AMPERSAND), KEY(QUOTE), KEY(LEFTPAREN), KEY(RIGHTPAREN), KEY(ASTERISK),
        KEY(PLUS), KEY(COMMA), KEY(MINUS), KEY(PERIOD), KEY(SLASH), KEY(0), KEY(1), KEY(2), KEY(3), KEY(4), KEY(5),
        KEY(6), KEY(7), KEY(8), KEY(9), KEY(COLON), KEY(SEMICOLON), KEY(LESS), KEY(EQUALS), KEY(GREATER), KEY(QUESTION),
        KEY(AT), KEY(LEFTBRACKET), KEY(BACKSLASH), KEY(RIGHTBRACKET), KEY(CARET), KEY(UNDERSCORE), KEY(BACKQUOTE),
        KEY(a), KEY(b), KEY(c), KEY(d), KEY(e), KEY(f), KEY(g), KEY(h), KEY(i), KEY(j), KEY(k), KEY(l), KEY(m), KEY(n),
        KEY(o), KEY(p), KEY(q), KEY(r), KEY(s), KEY(t), KEY(u), KEY(v), KEY(w), KEY(x), KEY(y), KEY(z), KEY(CAPSLOCK),
        KEY(F1), KEY(F2), KEY(F3), KEY(F4), KEY(F5), KEY(F6), KEY(F7), KEY(F8), KEY(F9), KEY(F10), KEY(F11), KEY(F12),
        KEY(PRINTSCREEN), KEY(SCROLLLOCK), KEY(PAUSE), KEY(INSERT), KEY(HOME), KEY(PAGEUP), KEY(DELETE), KEY(END),
        KEY(PAGEDOWN), KEY(RIGHT), KEY(LEFT), KEY(DOWN), KEY(UP), KEY(NUMLOCKCLEAR), KEY(KP_DIVIDE), KEY(KP_MULTIPLY),
        KEY(KP_MINUS), KEY(KP_PLUS), KEY(KP_ENTER), KEY(KP_1), KEY(KP_2), KEY(KP_3), KEY(KP_4), KEY(KP_5), KEY(KP_6),
        KEY(KP_7), KEY(KP_8), KEY(KP_9), KEY(KP_0), KEY(KP_PERIOD), KEY(APPLICATION), KEY(POWER), KEY(KP_EQUALS),
        KEY(F13), KEY(F14), KEY(F15), KEY(F16), KEY(F17), KEY(F18), KEY(F19), KEY(F20), KEY(F21), KEY(F22), KEY(F23),
        KEY(F24), KEY(EXECUTE), KEY(HELP), KEY(MENU), KEY(SELECT), KEY(STOP), KEY(AGAIN), KEY(UNDO), KEY(CUT),
        KEY(COPY), KEY(PASTE), KEY(FIND), KEY(MUTE), KEY(VOLUMEUP), KEY(VOLUMEDOWN), KEY(KP_COMMA), KEY(KP_EQUALSAS400),
        KEY(ALTERASE), KEY(SYSREQ), KEY(CANCEL), KEY(CLEAR), KEY(PRIOR), KEY(RETURN2), KEY(SEPARATOR), KEY(OUT),
        KEY(OPER), KEY(CLEARAGAIN), KEY(CRSEL), KEY(EXSEL), KEY(KP_00), KEY(KP_000), KEY(THOUSANDSSEPARATOR),
        KEY(DECIMALSEPARATOR), KEY(CURRENCYUNIT), KEY(CURRENCYSUBUNIT), KEY(KP_LEFTPAREN), KEY(KP_RIGHTPAREN),
        KEY(KP_LEFTBRACE), KEY(KP_RIGHTBRACE), KEY(KP_TAB), KEY(KP_BACKSPACE), KEY(KP_A), KEY(KP_B), KEY(KP_C),
        KEY(KP_D), KEY(KP_E), KEY(KP_F), KEY(KP_XOR), KEY(KP_POWER), KEY(KP_PERCENT), KEY(KP_LESS), KEY(KP_GREATER),
        KEY(KP_AMPERSAND), KEY(KP_DBLAMPERSAND), KEY(KP_VERTICALBAR), KEY(KP_DBLVERTICALBAR), KEY(KP_COLON),
        KEY(KP_HASH), KEY(KP_SPACE), KEY(KP_AT), KEY(KP_EXCLAM), KEY(KP_MEMSTORE), KEY(KP_MEMRECALL), KEY(KP_MEMCLEAR),
        KEY(KP_MEMADD), KEY(KP_MEMSUBTRACT), KEY(KP_MEMMULTIPLY), KEY(KP_MEMDIVIDE), KEY(KP_PLUSMINUS), KEY(KP_CLEAR),
        KEY(KP_CLEARENTRY), KEY(KP_BINARY), KEY(KP_OCTAL), KEY(KP_DECIMAL), KEY(KP_HEXADECIMAL), KEY(LCTRL),
        KEY(LSHIFT), KEY(LALT), KEY(LGUI), KEY(RCTRL), KEY(RSHIFT), KEY(RALT), KEY(RGUI), KEY(MODE), KEY(AUDIONEXT),
        KEY(AUDIOPREV), KEY(AUDIOSTOP), KEY(AUDIOPLAY), KEY(AUDIOMUTE), KEY(MEDIASELECT), KEY(WWW), KEY(MAIL),
        KEY(CALCULATOR), KEY(COMPUTER), KEY(AC_SEARCH), KEY(AC_HOME), KEY(AC_BACK), KEY(AC_FORWARD), KEY(AC_STOP),
        KEY(AC_REFRESH), KEY(AC_BOOKMARKS), KEY(BRIGHTNESSDOWN), KEY(BRIGHTNESSUP), KEY(DISPLAYSWITCH),
        KEY(KBDILLUMTOGGLE), KEY(KBDILLUMDOWN), KEY(KBDILLUMUP), KEY(EJECT), KEY(SLEEP),
    });
#undef KEY
    // clang-format on
}

void declareGameControllerTypes(asIScriptEngine& engine) {
    // Controller callbacks take a GameController handle, so this name must exist before their
    // funcdefs.
    declareReferenceType(engine, "GameController");
    declareEnum(engine, "zControllerAxis",
                {{"ZCA_INVALID", ZCA_INVALID},
                 {"ZCA_LEFTX", ZCA_LEFTX},
                 {"ZCA_LEFTY", ZCA_LEFTY},
                 {"ZCA_RIGHTX", ZCA_RIGHTX},
                 {"ZCA_RIGHTY", ZCA_RIGHTY},
                 {"ZCA_TRIGGERLEFT", ZCA_TRIGGERLEFT},
                 {"ZCA_TRIGGERRIGHT", ZCA_TRIGGERRIGHT}});
    // Each name is written twice, as the text that scripts use and as the C++ constant. Renaming
    // one does not rename the other, and changing the text breaks scripts that use it.
    declareEnum(engine, "zControllerButton",
                {{"ZCB_BUTTON_INVALID", ZCB_BUTTON_INVALID},
                 {"ZCB_BUTTON_A", ZCB_BUTTON_A},
                 {"ZCB_BUTTON_B", ZCB_BUTTON_B},
                 {"ZCB_BUTTON_X", ZCB_BUTTON_X},
                 {"ZCB_BUTTON_Y", ZCB_BUTTON_Y},
                 {"ZCB_BUTTON_BACK", ZCB_BUTTON_BACK},
                 {"ZCB_BUTTON_GUIDE", ZCB_BUTTON_GUIDE},
                 {"ZCB_BUTTON_START", ZCB_BUTTON_START},
                 {"ZCB_LEFTSTICK", ZCB_LEFTSTICK},
                 {"ZCB_RIGHTSTICK", ZCB_RIGHTSTICK},
                 {"ZCB_LEFTSHOULDER", ZCB_LEFTSHOULDER},
                 {"ZCB_RIGHTSHOULDER", ZCB_RIGHTSHOULDER},
                 {"ZCB_DPAD_UP", ZCB_DPAD_UP},
                 {"ZCB_DPAD_DOWN", ZCB_DPAD_DOWN},
                 {"ZCB_DPAD_LEFT", ZCB_DPAD_LEFT},
                 {"ZCB_DPAD_RIGHT", ZCB_DPAD_RIGHT},
                 {"ZCB_ANY", ZCB_ANY}});
}

// Serves both Input and ControlInput. The pointers are taken from T, so both classes must offer
// members with these names and signatures. Events are returned by reference and their types have
// no handles, so a script uses the event in place and cannot keep a handle to it.
template <class T>
void registerInputMembers(asIScriptEngine& engine, const char* name) {
    ScriptClass<T>(engine, name)
        .method("bool keyIsPressed(zKeyCode)", &T::keyIsPressed)
        .method("bool mouseButtonIsPressed(zMouseButton)", &T::mouseButtonIsPressed)
        .method("KeyEvent& key(zKeyCode)", &T::key)
        .method("KeyEvent& keys()", &T::keys)
        .method("KeyStateEvent& keyUp(zKeyCode)", &T::keyUp)
        .method("KeyStateEvent& keyDown(zKeyCode)", &T::keyDown)
        .method("MouseButtonEvent& mouseButtonUp(zMouseButton)", &T::mouseButtonUp)
        .method("MouseButtonEvent& mouseButtonDown(zMouseButton)", &T::mouseButtonDown)
        .method("MouseMoveEvent& mouseMove()", &T::mouseMove)
        .method("MouseWheelEvent& mouseWheel()", &T::mouseWheel)
        .method("WindowResizeEvent& windowResize()", &T::windowResize)
        .method("WindowFocusChangedEvent& windowFocusChanged()", &T::windowFocusChanged);
}

// Used for a single controller and for ControlInput, which thereby offer the same controller
// events. Input does not get them.
template <class T>
void registerControllerEventAccessors(asIScriptEngine& engine, const char* name) {
    ScriptClass<T>(engine, name)
        .method("ControllerAttachedEvent& controllerAttached()", &T::controllerAttached)
        .method("ControllerDetachedEvent& controllerDetached()", &T::controllerDetached)
        .method("ControllerRemappedEvent& controllerRemapped()", &T::controllerRemapped)
        .method("ControllerAxisEvent& controllerAxisMotion(zControllerAxis)", &T::controllerAxisMotion)
        .method("ControllerButtonEvent& controllerButtonDown(zControllerButton)", &T::controllerButtonDown)
        .method("ControllerButtonEvent& controllerButtonUp(zControllerButton)", &T::controllerButtonUp);
}

// Reference counting is set up once, in the first chain.
void registerGameControllerAPI(asIScriptEngine& engine) {
    ScriptClass<GameController>(engine, "GameController")
        .counted()
        .method("bool buttonIsPressed(zControllerButton)", &GameController::buttonIsPressed)
        .method("zFloat getAxisValue(zControllerAxis)", &GameController::getAxisValue)
        .method("void setDeadZones(zFloat size)", &GameController::setDeadZones)
        .method("void setDeadZone(zControllerAxis, zFloat size)", &GameController::setDeadZone)
        .method("zFloat getDeadZone(zControllerAxis)", &GameController::getDeadZone)
        .method("bool isConnected()", &GameController::isConnected);
    // Opens the same script type a second time. A ScriptClass adds to a type that is already
    // declared, so its members can come from several wrappers.
    registerControllerEventAccessors<GameController>(engine, "GameController");
}

} // namespace

// Window must already be declared, because two of the callbacks take a handle to it.
void declareInputTypes(asIScriptEngine& engine) {
    // The enums and controller types go ahead of the loop, whose funcdefs use them as parameter
    // types.
    declareKeyAndMouseEnums(engine);
    declareGameControllerTypes(engine);
    declareNoHandleType(engine, "Input");
    declareNoHandleType(engine, "ControlInput");
    for (const EventType& type : EVENT_TYPES) {
        // The first row becomes "void KeyCallback(zKeyCode key, zByte repeat)". The temporary
        // string lives until the end of the statement, so the pointer from c_str is valid for the
        // whole call.
        engine.RegisterFuncdef(concat("void ", type.callback, "(", type.parameters, ")").c_str());
        // Only the name is made here; registerEvent adds the members in the second pass.
        declareNoHandleType(engine, type.name);
    }
}

// Expects declareInputTypes to have run on the same engine, as it adds members to the types named
// there.
void registerInputAPI(asIScriptEngine& engine) {
    registerGameControllerAPI(engine);
    registerInputMembers<Input>(engine, "Input");
    registerInputMembers<ControlInput>(engine, "ControlInput");
    // ControlInput gets its members from two templates, since it covers controllers as well as
    // keyboard and mouse.
    registerControllerEventAccessors<ControlInput>(engine, "ControlInput");
    // Ties each event type to its funcdef by name, from the same rows that declared them, so the
    // two passes cannot drift apart.
    for (const EventType& type : EVENT_TYPES)
        registerEvent(engine, type.name, type.callback);
}

} // namespace Zorvik

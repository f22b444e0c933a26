/*
 * Builds the scripting interface of an AngelScript engine in two passes: one makes the type names,
 * enums and funcdefs known, the other attaches members and global functions to them. AngelScript
 * parses a declaration string when it is registered, so a name must exist before a string uses it.
 * The split lets the members of one type name a type from another group, whichever group is
 * registered first. Nothing is kept here between calls; the state lives in the engine passed down.
 */
#include "script_api/EngineAPI.h"

#include "core/Argument.h"
#include "runtime/script/ScriptClass.h"
#include "runtime/script/library/ScriptLibrary.h"
#include "script_api/AnimationAPI.h"
#include "script_api/ControlAPI.h"
#include "script_api/GuiAPI.h"
#include "script_api/InputAPI.h"
#include "script_api/LevelAPI.h"
#include "script_api/MathAPI.h"
#include "script_api/NetworkAPI.h"
#include "script_api/PhysicsAPI.h"
#include "script_api/RenderAPI.h"
#include "script_api/RendererAPI.h"
#include "script_api/ResourceAPI.h"
#include "script_api/SceneAPI.h"
#include "script_api/SoundAPI.h"
#include "script_api/StringAPI.h"

#include <SDL_events.h>
#include <SDL_mouse.h>

namespace Zorvik {

namespace {

// Scripts name these types in the members that the second pass adds, so they get only their names
// here, without methods.
void declareCoreTypes(asIScriptEngine& engine) {
    engine.RegisterFuncdef("void Action()");
    declareValueType<Argument>(engine, "Argument");
    declareEnum(engine, "zArgumentType",
                {{"AT_BYTE", AT_BYTE},
                 {"AT_UBYTE", AT_UBYTE},
                 {"AT_SHORT", AT_SHORT},
                 {"AT_USHORT", AT_USHORT},
                 {"AT_INT", AT_INT},
                 {"AT_UINT", AT_UINT},
                 {"AT_FLOAT", AT_FLOAT},
                 {"AT_INT64", AT_INT64},
                 {"AT_UINT64", AT_UINT64},
                 {"AT_DOUBLE", AT_DOUBLE}});
    // Script classes that implement this interface can be handed to an object as its user
    // reference.
    engine.RegisterInterface("iRefObj");
    declareReferenceType(engine, "Control");
    declareNoHandleType(engine, "StepEvent");
    declareReferenceType(engine, "Timer");
    declareNoHandleType(engine, "TimerEvent");
    declareNoHandleType(engine, "ScriptEngine");
    // Uses the typedef zFloat, so declareStringAndTypedefs must have run.
    engine.RegisterFuncdef("void StepCallback(zFloat elapsed)");
}

void registerCursorFunctions(asIScriptEngine& engine) {
    // SDL_GetMouseState also returns the button mask, which is dropped. The position is relative
    // to the focused window and is as fresh as the last time SDL pumped its events.
    ScriptGlobals(engine)
        .function("void hideMouse()", [] { SDL_ShowCursor(SDL_DISABLE); })
        .function("void showMouse()", [] { SDL_ShowCursor(SDL_ENABLE); })
        .function("void getCursorPos(zInt &out x, zInt &out y)",
                  [](int32_t& x, int32_t& y) { SDL_GetMouseState(&x, &y); });
}

/// Types, enums and funcdefs. A funcdef comes after the types that it names.
void declareTypes(asIScriptEngine& engine) {
    // Goes first because later declarations use its typedefs, such as zFloat in StepCallback.
    declareStringAndTypedefs(engine);
    declareMathTypes(engine);
    declareCoreTypes(engine);
    declareRendererTypes(engine);
    declareInputTypes(engine);
    declareRenderTypes(engine);
    declareSceneTypes(engine);
    // Stands between the groups because it names Scene, Object and Vector3, which must be known by
    // now.
    engine.RegisterFuncdef("void PickingCallback(Scene@, Object@, Vector3 position, Vector3 normal)");
    declareGuiTypes(engine);
    declareLevelTypes(engine);
    declareResourceTypes(engine);
    declareAnimationTypes(engine);
    declarePhysicsTypes(engine);
    declareSoundTypes(engine);
    declareNetworkTypes(engine);
}

/// Members and global functions. A template's members come before the first declaration that instantiates it.
void registerMembers(asIScriptEngine& engine) {
    // GUI members are registered before physics members and still name Proxy and Ragdoll, which
    // works because both names were declared in the first pass.
    registerScriptMath(engine);
    registerScriptWeakRef(engine);
    registerStringAPI(engine);
    registerScriptArray(engine, true);
    registerMathAPI(engine);
    registerControlAPI(engine);
    registerArgumentAPI(engine);
    registerInputAPI(engine);
    registerSceneAPI(engine);
    registerRenderAPI(engine);
    registerResourceAPI(engine);
    registerAnimationAPI(engine);
    registerRendererAPI(engine);
    registerLevelAPI(engine);
    registerObjectFactoryAPI(engine);
    registerGuiAPI(engine);
    registerPhysicsAPI(engine);
    registerSoundAPI(engine);
    registerNetworkAPI(engine);
    registerCursorFunctions(engine);
    registerScriptFile(engine);
    registerScriptFilesystem(engine);
    registerScriptDictionary(engine);
    registerScriptSequences(engine);
    registerScriptTables(engine);
}

} // namespace

void registerEngineAPI(asIScriptEngine& engine) {
    // Swapping these two calls would make member declarations fail on unknown type names.
    declareTypes(engine);
    registerMembers(engine);
}

} // namespace Zorvik

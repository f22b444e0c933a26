/*
 * Gives scripts the `Control` with its scenes, timers, input and step event, access to the garbage
 * collector, and the `Argument` value type. A script starts from a `Control`, gets timers from
 * `createTimer`, and reaches the collector through `get_script`. `registerArgumentAPI` stands
 * apart and shares no state with the rest.
 */
#include "script_api/ControlAPI.h"

#include "core/Timer.h"
#include "runtime/Control.h"
#include "runtime/script/ScriptClass.h"
#include "scene/Scene.h"

namespace Zorvik {

namespace {

/// Taken from the running call, because script destructors still run after the `Control` has let go of its engine.
asIScriptEngine& scriptEngineOf(Control&) {
    // The active context is the one executing on this thread and is null outside a script call, so
    // this works only as a method that scripts call.
    return *asGetActiveContext()->GetEngine();
}

} // namespace

void registerControlAPI(asIScriptEngine& engine) {
    ScriptClass<Control>(engine, "Control")
        .counted()
        .method("Timer@+ createTimer(zFloat periodMs, bool loop)", &Control::createTimer)
        .method("void addScene(Scene@+)", &Control::addScene)
        .method("void removeScene(Scene@+)", &Control::removeScene)
        .method("void quit()", &Control::quit)
        .method("ControlInput& get_Input()", &Control::get_Input)
        .property("StepEvent stepped", &Control::stepped)
        .method("ScriptEngine& get_script()", &scriptEngineOf);

    // The script type is the AngelScript engine itself. A full cycle finishes before the call
    // returns, so the calling script waits for it.
    ScriptClass<asIScriptEngine>(engine, "ScriptEngine").method("void CollectGarbage()", [](asIScriptEngine& self) {
        self.GarbageCollect(asGC_FULL_CYCLE);
    });

    // Has no factory: a script gets its timers from `Control::createTimer`.
    ScriptClass<Timer>(engine, "Timer")
        .counted()
        .method("void start()", &Timer::start)
        .method("void stop()", &Timer::stop)
        .method("void pause()", &Timer::pause)
        .property("TimerEvent elapsed", &Timer::elapsed);

    // Ties the types of `stepped` and `elapsed` to the callbacks they accept.
    registerEvent(engine, "StepEvent", "StepCallback");
    registerEvent(engine, "TimerEvent", "Action");
}

void registerArgumentAPI(asIScriptEngine& engine) {
    using Value = Argument::Value;
    // The C++ type and the script type of each constructor must agree in size and sign, as
    // `int8_t` does with `zByte`. The properties lead straight to one member of the nested `value`
    // and don't consult `type`, which scripts can ask for through `type()`.
    ScriptClass<Argument>(engine, "Argument")
        .constructor<>("void f()")
        .constructor<int8_t>("void f(zByte)")
        .constructor<uint8_t>("void f(zUByte)")
        .constructor<int16_t>("void f(zShort)")
        .constructor<uint16_t>("void f(zUShort)")
        .constructor<int32_t>("void f(zInt)")
        .constructor<uint32_t>("void f(zUInt)")
        .constructor<float>("void f(zFloat)")
        .constructor<int64_t>("void f(zInt64)")
        .constructor<uint64_t>("void f(zUInt64)")
        .constructor<double>("void f(zDouble)")
        .constructor<const Argument&>("void f(const Argument& in)")
        .property("zUByte uByteVal", &Argument::value, &Value::asUByte)
        .property("zByte byteVal", &Argument::value, &Value::asByte)
        .property("zShort shortVal", &Argument::value, &Value::asShort)
        .property("zUShort uShortVal", &Argument::value, &Value::asUShort)
        .property("zInt intVal", &Argument::value, &Value::asInt)
        .property("zUInt uIntVal", &Argument::value, &Value::asUInt)
        .property("zFloat floatVal", &Argument::value, &Value::asFloat)
        .property("zInt64 int64Val", &Argument::value, &Value::asInt64)
        .property("zUInt64 uInt64Val", &Argument::value, &Value::asUInt64)
        .property("zDouble doubleVal", &Argument::value, &Value::asDouble)
        .method("zArgumentType type() const", [](const Argument& argument) { return argument.type; });
}

} // namespace Zorvik

#pragma once

#include "core/Map.h"
#include "core/SharedPtr.h"
#include "runtime/CallQueue.h"
#include "runtime/script/AngelScript.h"
#include "runtime/script/ScriptEngine.h"

#include <memory>
#include <unordered_set>

namespace AngelScript {
class CScriptBuilder;
}

namespace Zorvik {

class ASScriptHandle;

/// The engine types that script messages can carry over the network.
enum class zObjectTypeID : uint32_t { String, Vector2, Vector3, Vector4, Quaternion, Transform };

/// The host of the AngelScript engine, with the whole script API registered. Every call into a script goes through it.
/// It may be built on one thread and then used, and destroyed, on the script thread.
class ASEngine : public ScriptEngine {
public:
    /// Throws a `ZorvException` when the installed library doesn't match the one it was built against.
    ASEngine();
    ASEngine(const ASEngine&) = delete;
    ASEngine& operator=(const ASEngine&) = delete;
    ~ASEngine() override;

    /// The host of a library engine, or null. It stays set while script destructors run at shutdown.
    [[nodiscard]] static ASEngine* of(const asIScriptEngine& engine);

    bool execute(const String& declaration, const Argument* arguments = nullptr, uint32_t count = 0,
                 Argument* result = nullptr) override;
    bool load(const String& path) override;
    /// Runs the posted calls, then one step of the garbage collector.
    void update() override;

    /// As `execute`, for a function or for a method of `object`. Script code may be running already. After the
    /// outermost call, the containers let go of what they kept while script code could use what they lent.
    /// A script exception is logged. An object returned by address must be one that something else keeps alive.
    bool executeFunction(asIScriptFunction* function, void* object, const Argument* arguments = nullptr,
                         uint32_t count = 0, Argument* result = nullptr);

    [[nodiscard]] asIScriptEngine& getEngine() const { return *engine; }

    /// Any thread may post here to have a call run on the script thread. One that might outlast the engine keeps
    /// a handle to the queue; what it posts too late is never run.
    const SharedPtr<CallQueue> callQueue{new CallQueue};
    /// By script type id.
    Map<uint32_t, zObjectTypeID> typeKinds;

private:
    friend class ASScriptHandle;

    static void messageCallback(const asSMessageInfo* message, void*);
    bool runFunction(asIScriptFunction* function, void* object, const Argument* arguments, uint32_t count,
                     Argument* result);
    void releaseScriptHandles();

    std::unique_ptr<CScriptBuilder> builder;
    asIScriptEngine* engine = nullptr;
    asIScriptContext* context = nullptr;
    bool contextInUse = false;
    std::unordered_set<ASScriptHandle*> scriptHandles;
};

} // namespace Zorvik

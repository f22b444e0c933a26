/*
 * Measures what the engine's script layer adds to AngelScript, by running the same script through
 * `ASEngine` and through the library alone. One pair of benchmarks adds vectors in a script loop,
 * which stresses the binding of `Vector3`; the other makes one tiny call per iteration, which
 * stresses the way into the script. The script is compiled before the timing starts, and each pair
 * has a target for its ratio.
 */
#include "Ratio.h"

#include "core/Event.h"
#include "core/math/Vector3.h"
#include "runtime/script/ASDelegate.h"
#include "runtime/script/ASEngine.h"

namespace Zorvik {
namespace {

// So many that the cost of the one call around them hardly counts.
constexpr int ADDITIONS = 1000;

constexpr const char* SCRIPT = R"(
    void addVectors(int count) {
        Vector3 sum(0, 0, 0), step(1, 2, 3);
        for (int i = 0; i < count; ++i)
            sum = sum + step;
    }

    float elapsed = 0;
    void onStep(float frameMs) { elapsed += frameMs; }
)";

asIScriptFunction* compile(asIScriptEngine& engine, const char* function) {
    // Replaces a module of the same name. The script is built whole for either function, so the
    // engine must know `Vector3` even for `onStep`.
    asIScriptModule* module = engine.GetModule("bench", asGM_ALWAYS_CREATE);
    module->AddScriptSection("bench", SCRIPT);
    module->Build();
    // The module owns the function and no reference is added, so the pointer is good only as long
    // as the module is.
    return module->GetFunctionByName(function);
}

/// The library alone, with `Vector3` registered by hand.
class BareEngine {
public:
    BareEngine() {
        // As plain data the type is copied byte by byte and needs no destructor. The last flag
        // tells the library that all members are floats, which on some platforms decides how a
        // `Vector3` is passed and returned.
        engine->RegisterObjectType("Vector3", sizeof(Vector3),
                                   asOBJ_VALUE | asOBJ_POD | asGetTypeTraits<Vector3>() | asOBJ_APP_CLASS_ALLFLOATS);
        // The script engine supplies the memory and passes its address as the last argument, where
        // `construct` builds the vector.
        engine->RegisterObjectBehaviour("Vector3", asBEHAVE_CONSTRUCT, "void f(float, float, float)",
                                        asFUNCTION(construct), asCALL_CDECL_OBJLAST);
        engine->RegisterObjectMethod("Vector3", "Vector3 opAdd(const Vector3 &in) const",
                                     asMETHODPR(Vector3, operator+, (const Vector3&) const, Vector3), asCALL_THISCALL);
        // One context serves all calls, so that making it isn't timed.
        context = engine->CreateContext();
    }

    ~BareEngine() {
        // The context goes before the engine it belongs to.
        context->Release();
        engine->ShutDownAndRelease();
    }

    /// Like the host, it leaves nothing of the call in the context.
    template <class SetArgument>
    void call(asIScriptFunction* function, SetArgument setArgument) {
        // Must come before the argument is set, since it readies the stack that arguments are
        // written to.
        context->Prepare(function);
        setArgument(*context);
        context->Execute();
        context->Unprepare();
    }

    asIScriptEngine* const engine = asCreateScriptEngine();

private:
    static void construct(float x, float y, float z, void* memory) { new (memory) Vector3(x, y, z); }

    asIScriptContext* context = nullptr;
};

void boundVectorAdd(benchmark::State& state) {
    const auto host = makeShared<ASEngine>();
    asIScriptFunction* function = compile(host->getEngine(), "addVectors");
    const Argument count(ADDITIONS);
    for (auto _ : state)
        host->executeFunction(function, nullptr, &count, 1);
    state.SetItemsProcessed(state.iterations() * ADDITIONS);
}

void bareVectorAdd(benchmark::State& state) {
    BareEngine bare;
    asIScriptFunction* function = compile(*bare.engine, "addVectors");
    for (auto _ : state)
        bare.call(function, [](asIScriptContext& context) { context.SetArgDWord(0, ADDITIONS); });
    state.SetItemsProcessed(state.iterations() * ADDITIONS);
}

void stepCallback(benchmark::State& state) {
    const auto host = makeShared<ASEngine>();
    // Declared after `host`, so that the event and its delegate go while the script engine still
    // exists.
    Event stepped;
    stepped += makeShared<ASDelegate>(*compile(host->getEngine(), "onStep"));
    for (auto _ : state)
        stepped.fire(16.0f);
}

void bareCallback(benchmark::State& state) {
    BareEngine bare;
    asIScriptFunction* function = compile(*bare.engine, "onStep");
    for (auto _ : state)
        bare.call(function, [](asIScriptContext& context) { context.SetArgFloat(0, 16.0f); });
}

BENCHMARK(boundVectorAdd);
BENCHMARK(bareVectorAdd);
BENCHMARK(stepCallback);
BENCHMARK(bareCallback);

// Both benchmarks count additions as items, so this compares the time per addition.
const Bench::AtMost vectorAdd{"Bound Vector3 addition / bare engine", "boundVectorAdd", "bareVectorAdd", 1.3};
// Neither benchmark counts items, so this compares the time per call.
const Bench::AtMost step{"Step callback / bare engine", "stepCallback", "bareCallback", 1.3};

} // namespace
} // namespace Zorvik

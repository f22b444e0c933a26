/*
 * Turns a script declaration and a described C++ function into a registration with the AngelScript
 * engine. Each function goes through a Registration, which rewrites the handles in the
 * declaration, chooses the calling convention and, where something must be converted, puts a
 * generic adapter in front. What the engine accepts is noted in the BindingRegistry, one for each
 * engine and deleted with it. For an adapted call, beginCall reads the AdaptedCall back from the
 * auxiliary pointer set at registration.
 */
#include "runtime/script/ScriptClass.h"

#include "core/Event.h"
#include "runtime/script/ASDelegate.h"
#include "runtime/script/BindingRegistry.h"

#include <algorithm>
#include <bit>

namespace Zorvik {

namespace {

using Binding::Callable;
using Form = NativeType::Form;
using ToCounted = zRefBase* (*)(void*);

// User-data slots. The library reserves 1000 to 1999 for its add-ons.
constexpr asPWORD REGISTRY_SLOT = 2000;
constexpr asPWORD TO_COUNTED_SLOT = 2001;

/// A declaration whose handles can be made auto handles, for which the script engine does the counting.
class Declaration {
public:
    // `parameter` stays -1 until the first parenthesis, so a handle seen before that is the
    // result. In `Array<T@>@ f(int, T@ x)` the first `@` lies within angle brackets and is passed
    // over, the second is the result and the third sets bit 1.
    explicit Declaration(std::string_view written) : text(written) {
        int parentheses = 0;
        int angles = 0;
        int parameter = -1;
        bool inDefault = false;
        for (size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            parentheses += (c == '(') - (c == ')');
            // A default value runs to the next comma at depth one. In `int a = g(1, 2), T@ b` the
            // comma inside g is at depth two, so b is still counted as parameter 1.
            if (inDefault && (c != ',' || parentheses != 1))
                continue;
            angles += (c == '<') - (c == '>');
            inDefault = c == '=';
            if (angles == 0 && (c == '(' || c == ','))
                ++parameter;
            if (c == '{')
                break;
            if (c == '@' && angles == 0)
                readHandle(i, parameter);
        }
    }

    [[nodiscard]] bool returnsHandle() const { return resultHandle != std::string::npos; }

    void setEngineCountsResult(bool counts) {
        if (!returnsHandle())
            return;
        const size_t next = afterSpaces(resultHandle + 1);
        if (text[next] == '+' && !counts)
            text[next] = ' ';
        else if (text[next] != '+' && counts)
            text.insert(resultHandle + 1, "+");
    }

    std::string text;
    /// A bit for each parameter that is a handle. They are all auto handles.
    uint32_t handleParameters = 0;

private:
    [[nodiscard]] size_t afterSpaces(size_t position) const {
        return std::min(text.find_first_not_of(" \t", position), text.size());
    }

    // `T@ &` is a reference to a handle and `T@[]` an array of handles, so neither counts as a
    // handle. The scan passes over a plus inserted here.
    void readHandle(size_t position, int parameter) {
        const char next = text[afterSpaces(position + 1)];
        if (next == '&' || next == '[')
            return;
        if (parameter < 0) {
            resultHandle = position;
            return;
        }
        handleParameters |= 1u << parameter;
        if (next != '+')
            text.insert(position + 1, "+");
    }

    // Plus signs inserted for parameters lie to the right of this position, so it stays valid
    // after the scan.
    size_t resultHandle = std::string::npos;
};

enum class Role { Method, Global, Factory };

/// One function in the form in which the script engine is told of it.
class Registration {
public:
    Registration(asIScriptEngine& engine, Role role, std::string_view written, const Callable& callable)
        : declaration(written), pointer(callable.pointer), registry(BindingRegistry::of(engine)), role(role),
          signature(callable.signature) {
        // Without a signature the function is a generic wrapper already: it keeps its pointer,
        // asCALL_GENERIC and its result as declared.
        if (!signature)
            return;
        // The engine calls factories by itself too, and then takes no reference on their behalf.
        declaration.setEngineCountsResult(signature->result.form == Form::Pointer && role != Role::Factory);
        if (callable.adapter && needsAdapter())
            adapt(callable.adapter);
        else if (pointer.flag == Binding::METHOD_POINTER)
            convention = asCALL_THISCALL;
        else
            convention = role == Role::Method ? asCALL_CDECL_OBJFIRST : asCALL_CDECL;
    }

    /// `id` is negative when the engine refused the declaration, which it has then reported.
    void record(int id, const std::string& owner) const {
        if (id >= 0)
            registry.functions.push_back({id, owner, role == Role::Method, auxiliary != nullptr, signature});
    }

    Declaration declaration;
    asSFuncPtr pointer;
    asDWORD convention = asCALL_GENERIC;
    void* auxiliary = nullptr;

private:
    // A mask of the parameters that are handles in the script and have this form in C++. A
    // method's C++ signature begins with the object, which the declaration leaves out, so it is
    // skipped. For `void f(int, T@)` bound to `(C&, int, T&)`, Reference gives 0b10.
    [[nodiscard]] uint32_t handlesTakenAs(Form form) const {
        const auto parameters = signature->parameters.subspan(role == Role::Method ? 1 : 0);
        uint32_t found = 0;
        for (size_t i = 0; i < parameters.size(); ++i)
            found |= uint32_t{parameters[i].form == form} << i;
        return found & declaration.handleParameters;
    }

    // Handles taken as `T*`, and results that are `T*` or `Owned`, can go direct. A reference
    // needs a null check first, and a shared pointer has to be made from the handle.
    [[nodiscard]] bool needsAdapter() const {
        const Form result = signature->result.form;
        return handlesTakenAs(Form::Reference) || handlesTakenAs(Form::Shared) ||
               (declaration.returnsHandle() && result != Form::Pointer && result != Form::Owned);
    }

    // The real function must be stored before the adapter replaces it in `pointer`. The engine
    // keeps the entry's address for later calls, so entries must not move when more are added. The
    // convention stays asCALL_GENERIC.
    void adapt(asGENFUNC_t adapter) {
        registry.adaptedCalls.push_back({pointer, handlesTakenAs(Form::Reference), declaration.returnsHandle()});
        auxiliary = &registry.adaptedCalls.back();
        pointer = asFunctionPtr(adapter);
    }

    BindingRegistry& registry;
    Role role;
    const NativeSignature* signature;
};

void ownedElsewhere(asIScriptGeneric*) {}

Event& addScriptCallback(Event& event, const SharedPtr<Delegate>& callback) {
    if (callback)
        event += callback;
    return event;
}

// The callback arrives in a newly made delegate, not in the one that was added, so a match can't
// rest on the delegate's address.
Event& removeScriptCallback(Event& event, const SharedPtr<Delegate>& callback) {
    if (callback)
        event -= callback;
    return event;
}

} // namespace

// Made on first use. The cleanup callback is set in the same step, so when it runs, `of` finds the
// existing registry and makes no new one.
BindingRegistry& BindingRegistry::of(asIScriptEngine& engine) {
    auto* registry = static_cast<BindingRegistry*>(engine.GetUserData(REGISTRY_SLOT));
    if (!registry) {
        registry = new BindingRegistry;
        engine.SetUserData(registry, REGISTRY_SLOT);
        engine.SetEngineUserDataCleanupCallback([](asIScriptEngine* owner) { delete &of(*owner); }, REGISTRY_SLOT);
    }
    return *registry;
}

int declareReferenceType(asIScriptEngine& engine, const char* name) {
    return engine.RegisterObjectType(name, 0, asOBJ_REF);
}

void declareNoHandleType(asIScriptEngine& engine, const char* name) {
    // To pass an object to a `const &in` parameter, such as the `?` of a dictionary, the script engine takes a
    // reference to it and lets go of that with the type's release: for a type without one, as a no-handle type is, it
    // aborts the program. Of a scoped object it makes a copy instead, which these types can't make, so it refuses the
    // call when it builds the script. Scripts can't make these objects either, so none is ever theirs to release.
    engine.RegisterObjectType(name, 0, asOBJ_REF | asOBJ_SCOPED);
    Binding::addBehaviour(engine, name, asBEHAVE_RELEASE, "void f()",
                          Binding::function(asFunctionPtr(&ownedElsewhere)));
}

// The scoped flag is the only mark, so a type registered as scoped elsewhere would count as one
// too.
bool isNoHandleType(const asITypeInfo& type) {
    return type.GetFlags() & asOBJ_SCOPED;
}

void declareEnum(asIScriptEngine& engine, const char* name, std::initializer_list<EnumValue> values) {
    engine.RegisterEnum(name);
    for (const EnumValue& value : values)
        engine.RegisterEnumValue(name, value.name, value.value);
}

void registerEvent(asIScriptEngine& engine, const char* eventType, const char* callbackType) {
    ScriptClass<Event> event(engine, eventType);
    event.method(event.name + "& opAddAssign(" + callbackType + "@)", &addScriptCallback)
        .method(event.name + "& opSubAssign(" + callbackType + "@)", &removeScriptCallback);
}

bool isCountedType(const asITypeInfo& type) {
    return type.GetUserData(TO_COUNTED_SLOT) != nullptr;
}

// Going from T to its zRefBase part may change the address, which only code that knows T can work
// out. Hence the stored function instead of a cast here.
zRefBase* toCountedObject(const asITypeInfo& type, void* object) {
    const auto toCounted = reinterpret_cast<ToCounted>(type.GetUserData(TO_COUNTED_SLOT));
    return toCounted ? toCounted(object) : nullptr;
}

void raiseScriptException(const char* text) {
    if (asIScriptContext* context = asGetActiveContext())
        context->SetException(text);
}

namespace Binding {

// Null means that a handle bound to a C++ reference was null: the exception is set and the bound
// function must not be called. Each pass tests the lowest set bit and clears it, so 0b101 checks
// argument 0, then 2.
const AdaptedCall* beginCall(asIScriptGeneric& call) {
    const auto* adapted = static_cast<const AdaptedCall*>(call.GetAuxiliary());
    for (uint32_t remaining = adapted->mustNotBeNull; remaining != 0; remaining &= remaining - 1) {
        if (!call.GetArgAddress(std::countr_zero(remaining))) {
            raiseScriptException("Null pointer access");
            return nullptr;
        }
    }
    return adapted;
}

SharedPtr<Delegate> delegateArgument(asIScriptGeneric& call, asUINT index) {
    auto* callback = static_cast<asIScriptFunction*>(call.GetArgAddress(index));
    return SharedPtr<Delegate>(callback ? new ASDelegate(*callback) : nullptr);
}

void returnString(asIScriptGeneric& call, String text) {
    call.SetReturnObject(new String(std::move(text)));
}

// `Array<T>` is stored as `Array`. The first C++ type given for a name stays, so further
// ScriptClass objects for that name change nothing.
void addClass(asIScriptEngine& engine, const std::string& type, const std::type_info& pointerType) {
    BindingRegistry::of(engine).classes.try_emplace(type.substr(0, type.find('<')), &pointerType);
}

// SetUserData returns the former value, which is null the first time. An unknown type name gives
// true as well, so counted() goes on to the behaviours, which the engine then refuses.
bool markCounted(asIScriptEngine& engine, const std::string& type, ToCounted toCounted) {
    asITypeInfo* info = engine.GetTypeInfoByName(type.c_str());
    return !info || !info->SetUserData(reinterpret_cast<void*>(toCounted), TO_COUNTED_SLOT);
}

void addMethod(asIScriptEngine& engine, const std::string& type, std::string_view declaration,
               const Callable& callable) {
    const Registration r(engine, Role::Method, declaration, callable);
    r.record(
        engine.RegisterObjectMethod(type.c_str(), r.declaration.text.c_str(), r.pointer, r.convention, r.auxiliary),
        type);
}

void addBehaviour(asIScriptEngine& engine, const std::string& type, asEBehaviours behaviour,
                  std::string_view declaration, const Callable& callable) {
    // These are called without an object, so their C++ signature has no leading parameter to skip.
    const bool withoutObject =
        behaviour == asBEHAVE_FACTORY || behaviour == asBEHAVE_LIST_FACTORY || behaviour == asBEHAVE_TEMPLATE_CALLBACK;
    const Registration r(engine, withoutObject ? Role::Factory : Role::Method, declaration, callable);
    r.record(engine.RegisterObjectBehaviour(type.c_str(), behaviour, r.declaration.text.c_str(), r.pointer,
                                            r.convention, r.auxiliary),
             type);
}

void addGlobalFunction(asIScriptEngine& engine, std::string_view declaration, const Callable& callable) {
    const Registration r(engine, Role::Global, declaration, callable);
    r.record(engine.RegisterGlobalFunction(r.declaration.text.c_str(), r.pointer, r.convention, r.auxiliary), {});
}

void addProperty(asIScriptEngine& engine, const std::string& type, std::string_view declaration, ptrdiff_t offset,
                 const NativeType& field) {
    const int index =
        engine.RegisterObjectProperty(type.c_str(), std::string(declaration).c_str(), static_cast<int>(offset));
    if (index >= 0)
        BindingRegistry::of(engine).properties.push_back({type, static_cast<asUINT>(index), field});
}

void addGlobalProperty(asIScriptEngine& engine, std::string_view declaration, const void* address,
                       const NativeType& variable) {
    // A new global is appended, so the count before registration is its index. Read afterwards,
    // the count would be one too high.
    const asUINT index = engine.GetGlobalPropertyCount();
    if (engine.RegisterGlobalProperty(std::string(declaration).c_str(), erased(address)) >= 0)
        BindingRegistry::of(engine).properties.push_back({{}, index, variable});
}

} // namespace Binding

} // namespace Zorvik

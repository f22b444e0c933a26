#pragma once

#include "runtime/script/BindingAdapter.h"

#include <bit>
#include <initializer_list>
#include <string>
#include <string_view>

/// How C++ is shown to scripts: one line for each declaration, which a test then holds against the C++ signature.
///
///     declareReferenceType(engine, "Timer");          // in the area's declare function
///
///     ScriptClass<Timer>(engine, "Timer")             // in its register function
///         .counted()
///         .factory<float, bool>("Timer@ f(zFloat, bool)")
///         .method("void start()", &Timer::start)
///         .method("void setPeriod(zFloat)", overload<float>(&Timer::setPeriod))
///         .method("bool isLong() const", [](const Timer& timer) { return timer.period() > 1000; })
///         .property("TimerEvent elapsed", &Timer::elapsed);
///
/// A method is a member function of the class or of a base, or else a function or captureless lambda that takes a
/// reference to the object first. Members that several types share go into a function template over ScriptClass<T>.
///
/// Bound code never counts references. `T@` and `T@+` mean the same here, and the C++ type decides:
///
///     script          C++ parameter        the function gets
///     T@              T*                   the object or null, for the length of the call
///     T@              T&                   the object; null raises a script exception instead
///     T@              SharedPtr<T>         a reference of its own, or an empty pointer (also as const&)
///     a funcdef@      SharedPtr<Delegate>  the callback as a delegate, or an empty pointer (also as const&)
///
///     script          C++ result           the script gets
///     T@              T*, T&, SharedPtr<T> the object, with a reference added; so `return new T` is fine
///     T@              Owned<T>             the object with the reference that it came with
///     String@         String, const String&  a new string
///
/// Everything else is passed as C++ would pass it. Where nothing has to be converted the call is a direct one;
/// otherwise a small adapter stands between, which can't carry `?` parameters. A lambda that returns a reference must
/// say so (`-> Vector3&`). A wrapper in the generic convention (an `asSFuncPtr`) may stand in for any function: it
/// borrows its handle parameters too, and returns what its declaration says.
///
/// Scripts count their references to a counted object however they got it. So never show them one that is a field of
/// another object, such as a name: return a copy.
namespace Zorvik {

/// Picks one of several functions of the same name by its parameters: `overload<float>(&Transform::setScale)`.
template <class... A>
struct Overload {
    template <class R, class C>
    constexpr auto operator()(R (C::*pointer)(A...)) const {
        return pointer;
    }
    template <class R, class C>
    constexpr auto operator()(R (C::*pointer)(A...) const) const {
        return pointer;
    }
    template <class R>
    constexpr auto operator()(R (*pointer)(A...)) const {
        return pointer;
    }
};

template <class... A>
constexpr Overload<A...> overload;

/// What the calling convention must be told of a small value type, to pass it in the right registers.
enum class ValueFields : asDWORD { Mixed = 0, Floats = asOBJ_APP_CLASS_ALLFLOATS, Integers = asOBJ_APP_CLASS_ALLINTS };

struct EnumValue {
    template <class E>
    constexpr EnumValue(const char* name, E value) : name(name), value(static_cast<int>(value)) {}

    const char* name;
    int value;
};

/// A counted type that scripts hold by handle. Returns its type id.
int declareReferenceType(asIScriptEngine& engine, const char* name);

/// A type that scripts only reach as a part of another object, such as an event. They can't hold a handle to it, nor
/// pass it to a function, which might keep it: a script that tries doesn't build.
void declareNoHandleType(asIScriptEngine& engine, const char* name);

/// Whether `type` was declared with `declareNoHandleType`.
[[nodiscard]] bool isNoHandleType(const asITypeInfo& type);

void declareEnum(asIScriptEngine& engine, const char* name, std::initializer_list<EnumValue> values);

/// Lets scripts write `event += callback` and `event -= callback`. The event type stands for an `Event`.
void registerEvent(asIScriptEngine& engine, const char* eventType, const char* callbackType);

/// Whether the objects of `type` are engine objects, registered with `counted()`.
[[nodiscard]] bool isCountedType(const asITypeInfo& type);

/// `object`, whose script type is `type`, as an engine object; null when the type isn't counted.
[[nodiscard]] zRefBase* toCountedObject(const asITypeInfo& type, void* object);

/// Fails the script call that is running, if there is one. The bound function still has to return.
void raiseScriptException(const char* text);

namespace Binding {

void addClass(asIScriptEngine& engine, const std::string& type, const std::type_info& pointerType);
/// False when the type was marked before.
bool markCounted(asIScriptEngine& engine, const std::string& type, zRefBase* (*toCounted)(void*));
void addMethod(asIScriptEngine& engine, const std::string& type, std::string_view declaration,
               const Callable& callable);
void addBehaviour(asIScriptEngine& engine, const std::string& type, asEBehaviours behaviour,
                  std::string_view declaration, const Callable& callable);
void addProperty(asIScriptEngine& engine, const std::string& type, std::string_view declaration, ptrdiff_t offset,
                 const NativeType& field);
void addGlobalFunction(asIScriptEngine& engine, std::string_view declaration, const Callable& callable);
void addGlobalProperty(asIScriptEngine& engine, std::string_view declaration, const void* address,
                       const NativeType& variable);

/// Unlike `offsetof` this is defined for every class: in the Itanium ABI a pointer to a field is the field's offset.
template <class T, class Field, class Base>
ptrdiff_t offsetOf(Field Base::*field) {
    return std::bit_cast<ptrdiff_t>(static_cast<Field T::*>(field));
}

} // namespace Binding

/// A type that scripts hold by value, copy bitwise and never destroy. Returns its type id.
template <class T>
int declareValueType(asIScriptEngine& engine, const char* name, ValueFields fields = ValueFields::Mixed) {
    return engine.RegisterObjectType(name, sizeof(T),
                                     asOBJ_VALUE | asOBJ_POD | asGetTypeTraits<T>() | static_cast<asDWORD>(fields));
}

/// Registers the members of the declared script type `name`, whose objects are Ts.
template <class T>
class ScriptClass {
public:
    ScriptClass(asIScriptEngine& engine, std::string_view name) : engine(engine), name(name) {
        Binding::addClass(engine, this->name, typeid(T*));
    }

    /// Script handles count as `SharedPtr`s do. Saying so a second time does no harm.
    ScriptClass& counted() {
        if (!Binding::markCounted(engine, name, [](void* object) -> zRefBase* { return static_cast<T*>(object); }))
            return *this;
        behaviour(asBEHAVE_ADDREF, "void f()", &scriptAddRef);
        return behaviour(asBEHAVE_RELEASE, "void f()", &scriptRelease);
    }

    /// A factory that calls the constructor of a counted T with these parameters.
    template <class... A>
    ScriptClass& factory(std::string_view declaration) {
        return factory(declaration, &create<A...>);
    }

    /// `create` returns a `SharedPtr`. For a type with a count of its own it may return a pointer that holds one
    /// reference.
    template <class Create>
    ScriptClass& factory(std::string_view declaration, Create create) {
        return factory(asBEHAVE_FACTORY, declaration, create);
    }

    template <class Create>
    ScriptClass& listFactory(std::string_view declaration, Create create) {
        return factory(asBEHAVE_LIST_FACTORY, declaration, create);
    }

    template <class Check>
    ScriptClass& templateCallback(std::string_view declaration, Check check) {
        return factory(asBEHAVE_TEMPLATE_CALLBACK, declaration, check);
    }

    /// A constructor of a value type that calls T's constructor with these parameters.
    template <class... A>
    ScriptClass& constructor(std::string_view declaration) {
        return behaviour(asBEHAVE_CONSTRUCT, declaration, &construct<A...>);
    }

    /// `construct` takes the raw memory first, as a `T&`, and builds the value in it with placement new.
    template <class Construct>
    ScriptClass& constructor(std::string_view declaration, Construct construct) {
        return behaviour(asBEHAVE_CONSTRUCT, declaration, construct);
    }

    /// Any other behaviour that is called on an object.
    template <class Method>
    ScriptClass& behaviour(asEBehaviours kind, std::string_view declaration, Method method) {
        Binding::addBehaviour(engine, name, kind, declaration, Binding::method<T>(method));
        return *this;
    }

    template <class Method>
    ScriptClass& method(std::string_view declaration, Method method) {
        Binding::addMethod(engine, name, declaration, Binding::method<T>(method));
        return *this;
    }

    template <class Field, class Base>
    ScriptClass& property(std::string_view declaration, Field Base::*field) {
        Binding::addProperty(engine, name, declaration, Binding::offsetOf<T>(field), Binding::NATIVE_TYPE<Field>);
        return *this;
    }

    /// A field of a field.
    template <class Outer, class Base, class Field, class OuterBase>
    ScriptClass& property(std::string_view declaration, Outer Base::*outer, Field OuterBase::*field) {
        const ptrdiff_t offset = Binding::offsetOf<T>(outer) + Binding::offsetOf<Outer>(field);
        Binding::addProperty(engine, name, declaration, offset, Binding::NATIVE_TYPE<Field>);
        return *this;
    }

    /// The implicit cast to the script type `baseName`, and the explicit one back, which gives null for other classes.
    template <class Base>
    ScriptClass& derivesFrom(std::string_view baseName) {
        ScriptClass<Base>(engine, baseName).method(name + "@ opCast()", &refCast<Base>);
        return method(std::string(baseName) + "@ opImplCast()", &implicitRefCast<Base>);
    }

    asIScriptEngine& engine;
    const std::string name;

private:
    template <class Function>
    ScriptClass& factory(asEBehaviours kind, std::string_view declaration, Function function) {
        Binding::addBehaviour(engine, name, kind, declaration, Binding::function(function));
        return *this;
    }

    static void scriptAddRef(T& object) { getRefCount(&object)->addShared(); }
    static void scriptRelease(T& object) { getRefCount(&object)->releaseShared(); }

    template <class... A>
    static Owned<T> create(A... arguments) {
        return {SharedPtr<T>(new T(std::forward<A>(arguments)...)).detach()};
    }

    template <class... A>
    static void construct(T& memory, A... arguments) {
        ::new (&memory) T(std::forward<A>(arguments)...);
    }

    template <class Base>
    static T* refCast(Base& object) {
        return dynamic_cast<T*>(&object);
    }

    template <class Base>
    static Base* implicitRefCast(T& object) {
        return &object;
    }
};

/// Registers global functions and variables, by the same rules.
class ScriptGlobals {
public:
    explicit ScriptGlobals(asIScriptEngine& engine) : engine(engine) {}

    template <class Function>
    ScriptGlobals& function(std::string_view declaration, Function function) {
        Binding::addGlobalFunction(engine, declaration, Binding::function(function));
        return *this;
    }

    /// The variable must outlive the engine.
    template <class Variable>
    ScriptGlobals& property(std::string_view declaration, Variable* variable) {
        Binding::addGlobalProperty(engine, declaration, variable, Binding::NATIVE_TYPE<Variable>);
        return *this;
    }

private:
    asIScriptEngine& engine;
};

} // namespace Zorvik

#pragma once

#include "runtime/script/ScriptClass.h"
#include "runtime/script/library/ScriptLibrary.h"

#include <angelscript/aswrappedcall.h>

#include <functional>

namespace Zorvik {

/// The generic-convention wrapper of a function that isn't called on an object.
template <auto FUNCTION>
asSFuncPtr genericFunction() {
    return gw::id(FUNCTION).template f<FUNCTION>();
}

/// A `ScriptClass` for either calling convention. It takes each function as a template argument, from which it
/// generates the generic wrapper, so that a declaration is still written once.
template <class T>
class PortableClass {
public:
    PortableClass(asIScriptEngine& engine, std::string_view name, CallConvention convention)
        : type(engine, name), generic(convention == CallConvention::Generic) {}

    template <auto CREATE>
    PortableClass& factory(std::string_view declaration) {
        generic ? type.factory(declaration, genericFunction<CREATE>()) : type.factory(declaration, CREATE);
        return *this;
    }

    template <auto CREATE>
    PortableClass& listFactory(std::string_view declaration) {
        generic ? type.listFactory(declaration, genericFunction<CREATE>()) : type.listFactory(declaration, CREATE);
        return *this;
    }

    template <auto CHECK>
    PortableClass& templateCallback() {
        const std::string_view declaration = "bool f(int&in, bool&out)";
        generic ? type.templateCallback(declaration, genericFunction<CHECK>())
                : type.templateCallback(declaration, CHECK);
        return *this;
    }

    template <auto METHOD>
    PortableClass& behaviour(asEBehaviours kind, std::string_view declaration) {
        generic ? type.behaviour(kind, declaration, genericMethod<METHOD>())
                : type.behaviour(kind, declaration, METHOD);
        return *this;
    }

    template <auto METHOD>
    PortableClass& method(std::string_view declaration) {
        generic ? type.method(declaration, genericMethod<METHOD>()) : type.method(declaration, METHOD);
        return *this;
    }

    /// For a declaration that ends in a `?` parameter, which C++ takes as an address and a type id. A `const String&`
    /// may come before it.
    template <auto METHOD>
    PortableClass& methodTakingAny(std::string_view declaration) {
        generic ? type.method(declaration, asFunctionPtr(&callWithAny<METHOD>)) : type.method(declaration, METHOD);
        return *this;
    }

    /// For a `ScriptCounted`.
    PortableClass& counted() {
        behaviour<&T::addRef>(asBEHAVE_ADDREF, "void f()");
        return behaviour<&T::release>(asBEHAVE_RELEASE, "void f()");
    }

    /// For a `ScriptCounted` that takes part in garbage collection.
    PortableClass& collected() {
        counted();
        behaviour<&T::getRefCount>(asBEHAVE_GETREFCOUNT, "int f()");
        behaviour<&T::setGCFlag>(asBEHAVE_SETGCFLAG, "void f()");
        behaviour<&T::getGCFlag>(asBEHAVE_GETGCFLAG, "bool f()");
        behaviour<&T::enumReferences>(asBEHAVE_ENUMREFS, "void f(int&in)");
        return behaviour<&T::releaseReferences>(asBEHAVE_RELEASEREFS, "void f(int&in)");
    }

private:
    template <auto METHOD>
    static asSFuncPtr genericMethod() {
        if constexpr (std::is_member_function_pointer_v<decltype(METHOD)>)
            return genericFunction<METHOD>();
        else
            return gw::id(METHOD).template of<METHOD>();
    }

    template <auto METHOD>
    static void callWithAny(asIScriptGeneric* call) {
        const auto run = [call]() -> decltype(auto) {
            T& object = *static_cast<T*>(call->GetObject());
            if constexpr (std::is_invocable_v<decltype(METHOD), T&, void*, int>)
                return std::invoke(METHOD, object, call->GetArgAddress(0), call->GetArgTypeId(0));
            else
                return std::invoke(METHOD, object, *static_cast<const String*>(call->GetArgAddress(0)),
                                   call->GetArgAddress(1), call->GetArgTypeId(1));
        };
        if constexpr (std::is_void_v<decltype(run())>)
            run();
        else
            new (call->GetAddressOfReturnLocation()) gw::Proxy<decltype(run())>(run());
    }

    ScriptClass<T> type;
    bool generic;
};

} // namespace Zorvik

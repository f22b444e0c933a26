#pragma once

#include "core/SharedPtr.h"
#include "core/String.h"
#include "runtime/script/AngelScript.h"
#include "runtime/script/NativeSignature.h"

#include <cstring>
#include <new>
#include <utility>

namespace Zorvik {

class Delegate;

/// The inside of ScriptClass.h: how a C++ callable is turned into something the script engine can call.
namespace Binding {

/// A function or member function pointer with its type erased, and the two ways of calling it.
struct Callable {
    asSFuncPtr pointer;
    /// Null for a wrapper that follows the generic convention by itself.
    const NativeSignature* signature = nullptr;
    /// Calls `pointer` with converted arguments. Null when the signature can never need that.
    asGENFUNC_t adapter = nullptr;
};

/// What an adapter finds as the auxiliary object of its call.
struct AdaptedCall {
    asSFuncPtr pointer;
    /// A bit for each script parameter that may be null but is bound to a C++ reference.
    uint32_t mustNotBeNull = 0;
    bool returnsHandle = false;
};

/// Raises a script exception and returns null when a handle that must not be null is.
const AdaptedCall* beginCall(asIScriptGeneric& call);
SharedPtr<Delegate> delegateArgument(asIScriptGeneric& call, asUINT index);
void returnString(asIScriptGeneric& call, String text);

template <class T>
constexpr bool IS_SHARED = NATIVE_TYPE<T>.form == NativeType::Form::Shared;

/// Whether a script might know T as a handle although C++ doesn't pass it as a plain pointer.
template <class T>
constexpr bool mayNeedAdapter() {
    if constexpr (std::is_reference_v<T>)
        return !std::is_trivially_destructible_v<std::remove_reference_t<T>>;
    else
        return IS_SHARED<T> || std::is_same_v<T, String>;
}

template <class T>
decltype(auto) argument(asIScriptGeneric& call, asUINT index) {
    using Plain = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<Plain, SharedPtr<Delegate>>)
        return delegateArgument(call, index);
    else if constexpr (IS_SHARED<T>)
        return Plain(static_cast<decltype(std::declval<T>().get())>(call.GetArgAddress(index)));
    else if constexpr (std::is_reference_v<T>)
        return *static_cast<Plain*>(call.GetArgAddress(index));
    else if constexpr (std::is_pointer_v<T>)
        return static_cast<T>(call.GetArgAddress(index));
    else
        return *static_cast<T*>(call.GetAddressOfArg(index));
}

inline void* erased(const void* object) {
    return const_cast<void*>(object);
}

template <class R>
void setResult(asIScriptGeneric& call, const AdaptedCall& adapted, R&& result) {
    // SetReturnObject takes the script's reference to a handle; SetReturnAddress leaves that to the declaration.
    if constexpr (IS_SHARED<R>) {
        call.SetReturnObject(erased(result.get()));
    } else if constexpr (std::is_pointer_v<R>) {
        call.SetReturnAddress(erased(result));
    } else if constexpr (std::is_same_v<R, String>) {
        returnString(call, std::forward<R>(result));
    } else if constexpr (!std::is_reference_v<R>) {
        ::new (call.GetAddressOfReturnLocation()) R(std::forward<R>(result));
    } else if (!adapted.returnsHandle) {
        call.SetReturnAddress(erased(&result));
    } else if constexpr (std::is_same_v<R, const String&>) {
        returnString(call, result);
    } else {
        call.SetReturnObject(erased(&result));
    }
}

/// `Object` is void for a function that isn't called on an object.
template <class Pointer, class R, class Object, class... A>
struct Adapter {
    static void run(asIScriptGeneric* call) {
        const AdaptedCall* adapted = beginCall(*call);
        if (!adapted)
            return;
        Pointer pointer;
        std::memcpy(&pointer, adapted->pointer.ptr.dummy, sizeof pointer);
        if constexpr (std::is_void_v<R>)
            invoke(pointer, *call, std::index_sequence_for<A...>());
        else
            setResult<R>(*call, *adapted, invoke(pointer, *call, std::index_sequence_for<A...>()));
    }

    template <size_t... I>
    static R invoke(Pointer pointer, asIScriptGeneric& call, std::index_sequence<I...>) {
        if constexpr (std::is_void_v<Object>)
            return pointer(argument<A>(call, I)...);
        else if constexpr (std::is_member_function_pointer_v<Pointer>)
            return (static_cast<Object*>(call.GetObject())->*pointer)(argument<A>(call, I)...);
        else
            return pointer(*static_cast<Object*>(call.GetObject()), argument<A>(call, I)...);
    }
};

/// The values of `asSFuncPtr::flag`.
constexpr asBYTE GENERIC_POINTER = 1;
constexpr asBYTE FUNCTION_POINTER = 2;
constexpr asBYTE METHOD_POINTER = 3;

template <class R, class Object, class... A, class Pointer>
Callable makeCallable(Pointer pointer, const NativeSignature& signature) {
    Callable callable{std::is_member_function_pointer_v<Pointer> ? METHOD_POINTER : FUNCTION_POINTER, &signature};
    std::memcpy(callable.pointer.ptr.dummy, &pointer, sizeof pointer);
    if constexpr (mayNeedAdapter<R>() || (mayNeedAdapter<A>() || ...))
        callable.adapter = &Adapter<Pointer, R, Object, A...>::run;
    return callable;
}

template <class R, class... A>
Callable function(R (*pointer)(A...)) {
    return makeCallable<R, void, A...>(pointer, SIGNATURE<R, A...>);
}

template <class Lambda>
auto function(Lambda lambda) -> decltype(function(+lambda)) {
    return function(+lambda);
}

inline Callable function(const asSFuncPtr& generic) {
    return {generic};
}

// The conversion to a member of T moves the object pointer to the base that the member belongs to.
template <class T, class R, class Base, class... A>
Callable method(R (Base::*pointer)(A...)) {
    return makeCallable<R, T, A...>(static_cast<R (T::*)(A...)>(pointer), SIGNATURE<R, T&, A...>);
}

template <class T, class R, class Base, class... A>
Callable method(R (Base::*pointer)(A...) const) {
    return makeCallable<R, T, A...>(static_cast<R (T::*)(A...) const>(pointer), SIGNATURE<R, const T&, A...>);
}

template <class T, class R, class Object, class... A>
Callable method(R (*pointer)(Object&, A...)) {
    static_assert(std::is_convertible_v<T*, Object*>, "The first parameter is the object");
    return makeCallable<R, Object, A...>(pointer, SIGNATURE<R, Object&, A...>);
}

template <class T, class Lambda>
auto method(Lambda lambda) -> decltype(method<T>(+lambda)) {
    return method<T>(+lambda);
}

template <class T>
Callable method(const asSFuncPtr& generic) {
    return {generic};
}

} // namespace Binding

} // namespace Zorvik

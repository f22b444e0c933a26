#pragma once

#include <cstdint>
#include <span>
#include <type_traits>
#include <typeinfo>

namespace Zorvik {

template <class T>
class SharedPtr;

/// The result of a bound function that hands the script a reference it already holds, such as a new script array.
template <class T>
struct Owned {
    T* object;
};

/// One C++ parameter, result or field of a script binding, described so that it can be held against its declaration.
struct NativeType {
    enum class Form : uint8_t { Value, Reference, Pointer, Shared, Owned };
    /// What the form holds or points to.
    enum class Kind : uint8_t { Void, Bool, Signed, Unsigned, Enum, Float, Pointer, Class };

    Form form;
    Kind kind;
    bool isConst;
    /// In bytes; 0 for a class.
    uint8_t size;
    /// For a class T, `typeid(T*)`, which unlike `typeid(T)` needs no definition.
    const std::type_info* pointerType;
};

struct NativeSignature {
    NativeType result;
    std::span<const NativeType> parameters;
};

namespace Binding {

template <class T>
constexpr NativeType describe(NativeType::Form form) {
    using enum NativeType::Kind;
    constexpr bool isConst = std::is_const_v<T>;
    if constexpr (std::is_void_v<T>)
        return {form, Void, isConst, 0, nullptr};
    else if constexpr (std::is_class_v<T>)
        return {form, Class, isConst, 0, &typeid(std::remove_const_t<T>*)};
    else if constexpr (std::is_same_v<const T, const bool>)
        return {form, Bool, isConst, sizeof(T), nullptr};
    else if constexpr (std::is_integral_v<T>)
        return {form, std::is_signed_v<T> ? Signed : Unsigned, isConst, sizeof(T), nullptr};
    else
        return {form, std::is_enum_v<T> ? Enum : std::is_pointer_v<T> ? Pointer : Float, isConst, sizeof(T), nullptr};
}

template <class T>
constexpr NativeType NATIVE_TYPE = describe<T>(NativeType::Form::Value);
template <class T>
constexpr NativeType NATIVE_TYPE<T&> = describe<T>(NativeType::Form::Reference);
template <class T>
constexpr NativeType NATIVE_TYPE<T*> = describe<T>(NativeType::Form::Pointer);
template <class T>
constexpr NativeType NATIVE_TYPE<SharedPtr<T>> = describe<T>(NativeType::Form::Shared);
template <class T>
constexpr NativeType NATIVE_TYPE<const SharedPtr<T>&> = describe<T>(NativeType::Form::Shared);
template <class T>
constexpr NativeType NATIVE_TYPE<Owned<T>> = describe<T>(NativeType::Form::Owned);

/// Has one spare element, since an array can't be empty.
template <class... Parameters>
constexpr NativeType PARAMETERS[sizeof...(Parameters) + 1] = {NATIVE_TYPE<Parameters>...};

template <class Result, class... Parameters>
constexpr NativeSignature SIGNATURE = {NATIVE_TYPE<Result>, {PARAMETERS<Parameters...>, sizeof...(Parameters)}};

} // namespace Binding

} // namespace Zorvik

#pragma once

#include "core/zRefBase.h"

#include <compare>
#include <type_traits>
#include <utility>

namespace Zorvik {

template <class T>
class WeakPtr;

namespace Detail {

[[gnu::cold]] void reportNullDereference();

/// Lends its control block to an object that isn't counted.
template <class T>
struct CountedOwner final : zRefBase {
    explicit CountedOwner(T* owned) : owned(owned) {}
    ~CountedOwner() override { delete owned; }
    T* owned;
};

} // namespace Detail

/// A strong handle. `T` may be incomplete, except where a handle is made from a plain pointer or converted.
/// One handle must not be changed on one thread while another uses it; separate handles to one object are safe.
template <class T>
class SharedPtr {
public:
    constexpr SharedPtr() = default;
    constexpr SharedPtr(std::nullptr_t) {}

    /// Adds a reference to a counted object. Any other object is taken over, so it can be given only once.
    template <class U>
    requires std::is_convertible_v<U*, T*>
    explicit(!std::is_base_of_v<zRefBase, U>) SharedPtr(U* pointer) {
        if (!pointer)
            return;
        if constexpr (std::is_base_of_v<zRefBase, U>)
            share(pointer, pointer);
        else
            share(pointer, new Detail::CountedOwner<U>(pointer));
    }

    SharedPtr(const SharedPtr& other) : object(other.object), control(other.control) { addReference(); }
    SharedPtr(SharedPtr&& other) noexcept
        : object(std::exchange(other.object, nullptr)), control(std::exchange(other.control, nullptr)) {}

    template <class U>
    requires std::is_convertible_v<U*, T*> SharedPtr(const SharedPtr<U>& other)
        : object(other.object), control(other.control) {
        addReference();
    }

    template <class U>
    requires std::is_convertible_v<U*, T*> SharedPtr(SharedPtr<U>&& other)
    noexcept : object(std::exchange(other.object, nullptr)), control(std::exchange(other.control, nullptr)) {}

    ~SharedPtr() { reset(); }

    /// The old object is released last, so it may own the source: `node = node->next` is safe.
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): the test of the objects covers it.
    SharedPtr& operator=(const SharedPtr& other) {
        if (object != other.object)
            SharedPtr(other).swap(*this);
        return *this;
    }

    SharedPtr& operator=(SharedPtr&& other) noexcept {
        SharedPtr(std::move(other)).swap(*this);
        return *this;
    }

    /// Takes over a strong reference that the caller holds on a counted object, such as a script's `T@` argument.
    [[nodiscard]] static SharedPtr adopt(T* pointer) {
        return pointer ? SharedPtr(pointer, getRefCount(pointer)) : SharedPtr();
    }

    /// Hands the reference on a counted object to the caller, and leaves this handle empty.
    [[nodiscard]] T* detach() {
        control = nullptr;
        return std::exchange(object, nullptr);
    }

    /// The handle is already empty while the object's destructor runs.
    void reset() {
        object = nullptr;
        if (RefCount* held = std::exchange(control, nullptr))
            held->releaseShared();
    }

    void swap(SharedPtr& other) noexcept {
        std::swap(object, other.object);
        std::swap(control, other.control);
    }

    [[nodiscard]] T* get() const { return object; }
    explicit operator bool() const { return object != nullptr; }

    /// Logs an error when the handle is empty.
    T* operator->() const {
        if (!object) [[unlikely]]
            Detail::reportNullDereference();
        return object;
    }
    T& operator*() const { return *operator->(); }

    /// The number of strong references to the object.
    [[nodiscard]] uint32_t useCount() const { return control ? control->strongCount() : 0; }

    template <class U>
    bool operator==(const SharedPtr<U>& other) const {
        return object == other.object;
    }
    bool operator==(const T* other) const { return object == other; }

    /// By address; an empty handle comes first.
    std::strong_ordering operator<=>(const SharedPtr& other) const {
        return reinterpret_cast<uintptr_t>(object) <=> reinterpret_cast<uintptr_t>(other.object);
    }

private:
    template <class>
    friend class SharedPtr;
    template <class>
    friend class WeakPtr;

    SharedPtr(T* object, RefCount* control) : object(object), control(control) {}

    void share(T* pointer, const zRefBase* owner) {
        RefCount* header = owner ? getRefCount(owner) : nullptr;
        if (!header || !header->get())
            return;
        object = pointer;
        control = header;
        control->addShared();
    }

    void addReference() {
        if (control)
            control->addShared();
    }

    T* object = nullptr;
    RefCount* control = nullptr;
};

/// A handle that doesn't keep its object alive. It yields null while the object has no strong reference: after the
/// last has gone, and before the first was taken.
template <class T>
class WeakPtr {
public:
    constexpr WeakPtr() = default;
    constexpr WeakPtr(std::nullptr_t) {}

    /// For counted objects only. Safe on `this` in a constructor.
    template <class U>
    requires std::is_convertible_v<U*, T*> WeakPtr(U* pointer)
        : WeakPtr(pointer, pointer ? getRefCount(pointer) : nullptr) {}

    template <class U>
    requires std::is_convertible_v<U*, T*> WeakPtr(const SharedPtr<U>& other) : WeakPtr(other.object, other.control) {}

    template <class U>
    requires std::is_convertible_v<U*, T*> WeakPtr(const WeakPtr<U>& other) : WeakPtr(other.object, other.control) {}

    WeakPtr(const WeakPtr& other) : WeakPtr(other.object, other.control) {}
    WeakPtr(WeakPtr&& other) noexcept
        : object(std::exchange(other.object, nullptr)), control(std::exchange(other.control, nullptr)) {}

    ~WeakPtr() { reset(); }

    WeakPtr& operator=(WeakPtr other) noexcept {
        std::swap(object, other.object);
        std::swap(control, other.control);
        return *this;
    }

    void reset() {
        object = nullptr;
        if (RefCount* held = std::exchange(control, nullptr))
            held->releaseWeak();
    }

    /// The way to use the object when another thread, or a callback, might drop it.
    [[nodiscard]] SharedPtr<T> lock() const {
        return control && control->tryAddShared() ? SharedPtr<T>(object, control) : SharedPtr<T>();
    }

    [[nodiscard]] T* get() const { return expired() ? nullptr : object; }
    [[nodiscard]] bool expired() const { return !control || control->strongCount() == 0; }
    explicit operator bool() const { return !expired(); }

    /// Handles compare by the address they were given, even once expired, so a sorted list of them stays sorted
    /// and an object can find its own entry from its destructor.
    bool operator==(const WeakPtr& other) const { return object == other.object; }
    bool operator==(const T* other) const { return other ? object == other : expired(); }
    std::strong_ordering operator<=>(const WeakPtr& other) const {
        return reinterpret_cast<uintptr_t>(object) <=> reinterpret_cast<uintptr_t>(other.object);
    }

private:
    template <class>
    friend class WeakPtr;

    WeakPtr(T* object, RefCount* control) : object(object), control(control) {
        if (control)
            control->addWeak();
    }

    T* object = nullptr;
    RefCount* control = nullptr;
};

template <class T, class... Args>
[[nodiscard]] SharedPtr<T> makeShared(Args&&... args) {
    return SharedPtr<T>(new T(std::forward<Args>(args)...));
}

/// An unchecked down-cast between counted classes.
template <class T, class U>
[[nodiscard]] SharedPtr<T> staticCast(const SharedPtr<U>& handle) {
    return static_cast<T*>(handle.get());
}

} // namespace Zorvik

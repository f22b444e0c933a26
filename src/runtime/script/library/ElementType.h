#pragma once

#include "runtime/script/AngelScript.h"
#include "runtime/script/library/KeepAlive.h"

#include <cstdint>
#include <cstring>
#include <optional>

namespace Zorvik {

class InitList;

/// One value of a container: the bytes of a primitive or enum, or else a pointer to the object, which is never stored
/// inline. It doesn't know its type, nor whether it owns a reference; its `ElementType` does all the work.
union Element {
    uint64_t bits = 0;
    void* object;
};

/// Calls `function` with the value as the C++ type of a primitive or enum script type.
template <class Function>
auto visitPrimitive(int typeId, Element value, Function function) {
    const auto as = [&](auto number) {
        std::memcpy(&number, &value, sizeof(number));
        return function(number);
    };
    switch (typeId) {
    case asTYPEID_INT8: return as(int8_t{});
    case asTYPEID_INT16: return as(int16_t{});
    case asTYPEID_INT64: return as(int64_t{});
    case asTYPEID_BOOL:
    case asTYPEID_UINT8: return as(uint8_t{});
    case asTYPEID_UINT16: return as(uint16_t{});
    case asTYPEID_UINT32: return as(uint32_t{});
    case asTYPEID_UINT64: return as(uint64_t{});
    case asTYPEID_FLOAT: return as(float{});
    case asTYPEID_DOUBLE: return as(double{});
    default: return as(int32_t{});
    }
}

/// Knows how to store, copy and release the values of one script type, and which of its methods compare them.
///
/// A *value address* is what a script passes for `const T&in` and takes as `T&`: that of the number, of the handle or
/// of the object itself. A *slot* is the `size()` bytes in which a container keeps an element.
///
/// Creating, copying, assigning and releasing may run script code, which may use the very container that asked. So a
/// container makes an element before it makes room for it, and takes it out before it releases it.
class ElementType {
public:
    /// The outcome of looking for a method by name and signature.
    struct Method {
        asIScriptFunction* function = nullptr;
        bool ambiguous = false;
    };

    /// Type id 0 gives the type of elements that hold nothing.
    ElementType(asIScriptEngine& engine, int typeId);

    /// The template callback of every container: refuses subtypes that can't be made without arguments, and spares
    /// the garbage collector the instances that can't be part of a cycle.
    static bool acceptSubtypes(asITypeInfo* container, bool& dontGarbageCollect);

    [[nodiscard]] int getTypeId() const { return typeId; }
    /// The type of the objects, or null for primitives.
    [[nodiscard]] asITypeInfo* getObjectType() const { return objectType; }
    [[nodiscard]] const char* getName() const;
    [[nodiscard]] uint32_t size() const { return slotSize; }
    [[nodiscard]] bool isPrimitive() const { return objectType == nullptr; }
    [[nodiscard]] bool isHandle() const { return (typeId & asTYPEID_OBJHANDLE) != 0; }
    /// Whether objects are held by value.
    [[nodiscard]] bool isObject() const { return !isPrimitive() && !isHandle(); }
    /// Whether the elements are objects of a script class, or handles to them.
    [[nodiscard]] bool isScriptClass() const { return scriptClass; }
    /// True for `String` and for handles to it.
    [[nodiscard]] bool isString() const { return string; }
    /// Whether letting go of an element may run script code: that of a script class, a handle other than to a
    /// `String`, or an object that the garbage collector knows, which may hold any.
    [[nodiscard]] bool runsScriptCode() const { return scriptCode; }
    /// True for the values of a dictionary, held by value.
    [[nodiscard]] bool isDictionaryValue() const { return dictionaryValue; }

    [[nodiscard]] const Method& getCompareMethod() const { return compareMethod; }
    [[nodiscard]] const Method& getEqualsMethod() const { return equalsMethod; }
    [[nodiscard]] const Method& getHashMethod() const { return hashMethod; }

    [[nodiscard]] Element load(const void* slot) const;
    void store(void* slot, Element element) const;
    /// The value address of the element in a slot.
    [[nodiscard]] void* valueIn(const void* slot) const;
    /// `valueIn` for the slot of an object or handle, which holds a pointer. Indexing takes this way.
    [[nodiscard]] void* valueInPointerSlot(const void* slot) const {
        return isObject() ? pointerIn(slot) : const_cast<void*>(slot);
    }
    /// The object or handle's object in such a slot.
    [[nodiscard]] static void* pointerIn(const void* slot) { return *static_cast<void* const*>(slot); }
    /// The element at a value address, without a reference of its own.
    [[nodiscard]] Element borrow(const void* value) const;

    /// Zero, a null handle or a default object. Nothing when the object's constructor failed.
    [[nodiscard]] std::optional<Element> create() const;
    [[nodiscard]] std::optional<Element> copy(Element source) const;
    /// Takes over the list's reference where it holds one, and copies otherwise.
    [[nodiscard]] std::optional<Element> take(InitList& list) const;
    /// Overwrites what is at a value address. An object keeps its identity.
    void assign(void* value, Element source) const;
    /// One more reference to an object or a handle's object.
    void addRef(Element element) const;
    void release(Element element) const;
    /// Tells the garbage collector of the reference that the element holds.
    void report(Element element) const;
    /// For as long as script code runs with the element.
    [[nodiscard]] KeepAlive keepAlive(Element element) const { return {objectType, element.object}; }

private:
    void findMethods();
    [[nodiscard]] bool takesOneElement(const asIScriptFunction& method) const;

    asIScriptEngine* engine;
    asITypeInfo* objectType = nullptr;
    int typeId;
    uint32_t slotSize = sizeof(void*);
    bool string = false;
    bool scriptClass = false;
    bool dictionaryValue = false;
    bool scriptCode = false;
    Method compareMethod;
    Method equalsMethod;
    Method hashMethod;
};

} // namespace Zorvik

#pragma once

#include "runtime/script/library/ScriptContainer.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace Zorvik {

/// The object behind the script type `Array<T>`. Values go in and out by address: that of the number, of the handle
/// or of the object. While `assign`, `equals`, `find` or `sortRange` run the elements' script methods, neither this
/// array nor the other can change length or order: see `ScriptContainer`.
///
///     CScriptArray* names = CScriptArray::create(engine->GetTypeInfoByDecl("Array<String@>"));
///     String* name = new String("first");
///     names->add(&name); // The array takes a reference of its own.
///     return Owned<CScriptArray>{names}; // How a bound function hands it to the script.
class CScriptArray final : public ScriptContainer {
public:
    /// The factories return an array with one reference, or null after raising a script exception.
    [[nodiscard]] static CScriptArray* create(asITypeInfo* type, uint32_t length = 0);
    [[nodiscard]] static CScriptArray* createFilled(asITypeInfo* type, uint32_t length, const void* value);
    [[nodiscard]] static CScriptArray* createFromList(asITypeInfo* type, void* list);
    [[nodiscard]] static CScriptArray* createCopies(asITypeInfo* type, std::span<const Element> elements);

    /// Objects that the array already holds are assigned to, not replaced.
    CScriptArray& assign(const CScriptArray& other);
    [[nodiscard]] bool equals(const CScriptArray& other) const;

    [[nodiscard]] uint32_t length() const { return count; }
    [[nodiscard]] bool isEmpty() const { return count == 0; }
    [[nodiscard]] void* elementAt(uint32_t index) const;
    /// `elementAt` for a script's indexing, which may store into the element or only read it: see `ScriptContainer`.
    [[nodiscard]] void* lendElement(uint32_t index);
    [[nodiscard]] const void* lendConstElement(uint32_t index) const;

    /// Appends where the array ends once the copy is made.
    void add(const void* value);
    void insertAt(uint32_t index, const void* value);
    void removeAt(uint32_t index);
    void removeLast() {
        const Hold hold(*this); // Before the count is read.
        removeAt(count - 1);
    }
    void clear() { resize(0); }
    void resize(uint32_t length);
    /// The capacity never shrinks, and otherwise grows to just what is needed.
    void setCapacity(uint32_t length) {
        const Hold hold(*this);
        reserve(length);
    }

    /// Stable. Null handles count as the smallest.
    void sortRange(uint32_t start, uint32_t length, bool ascending);
    void reverse();

    /// The first position from `start` on with an equal element, or -1.
    [[nodiscard]] int find(uint32_t start, const void* value) const;
    /// The first position from `start` on that holds this very object, or -1.
    [[nodiscard]] int findByRef(uint32_t start, const void* value) const;

    void enumReferences(asIScriptEngine*);
    void releaseReferences(asIScriptEngine*) { clear(); }

private:
    explicit CScriptArray(asITypeInfo& type) : ScriptContainer(type) {}
    ~CScriptArray() override;

    [[nodiscard]] std::byte* slot(uint32_t index) const { return slots + size_t{index} * elementType().size(); }
    [[nodiscard]] Element load(uint32_t index) const { return elementType().load(slot(index)); }

    bool reserve(uint64_t length);
    /// Takes over the element's reference, also when it fails.
    bool adopt(uint32_t index, std::optional<Element> element);
    void grow(uint32_t length);
    void truncate(uint32_t length);

    std::byte* slots = nullptr;
    uint32_t count = 0;
    uint32_t capacity = 0;
};

} // namespace Zorvik

/*
 * Implements three script sequence types with one template over a vector, a list or a deque.
 * Inserted elements arrive with a reference of their own and pass through `adopt`, which stores
 * them or lets them go. Removal takes an element out of the store before releasing it, since its
 * destructor may run script code that reaches the sequence. Indexing first settles waiting loans,
 * then lends the address of a slot.
 */
#include "runtime/script/library/CScriptArray.h"
#include "runtime/script/library/ContainerBindings.h"
#include "runtime/script/library/InitList.h"

#include <deque>
#include <list>
#include <string>
#include <utility>
#include <vector>

namespace Zorvik {

namespace {

/// The object behind `Vector<T>`, `Deque<T>` and `List<T>`.
template <class Store>
class ScriptSequence final : public ScriptContainer {
public:
    static ScriptSequence* create(asITypeInfo* type) { return publish(new ScriptSequence(*type)); }

    // The first entry that can't be adopted ends the filling; if an exception is pending then,
    // `publish` releases the partly filled sequence and returns null.
    static ScriptSequence* createFromList(asITypeInfo* type, void* list) {
        auto* sequence = new ScriptSequence(*type);
        InitList entries(list);
        const auto length = entries.read<uint32_t>();
        bool filling = true;
        for (uint32_t i = 0; filling && i < length; ++i)
            filling = sequence->adopt(i, sequence->elementType().take(entries));
        return publish(sequence);
    }

    ScriptSequence& assign(const ScriptSequence& other) {
        const Hold hold(*this);
        if (&other == this || !mayChange())
            return *this;
        // Copies are gathered aside, as copying may run script code. The swap waits until both
        // walks have ended, and the old elements go last, so that a destructor that reaches this
        // sequence finds the new ones.
        Store copies;
        {
            const Walk source(other);
            const Walk target(*this);
            for (const Element element : other.store)
                if (const std::optional<Element> copy = elementType().copy(element))
                    copies.push_back(*copy);
        }
        releaseAll(std::exchange(store, std::move(copies)));
        return *this;
    }

    [[nodiscard]] uint32_t size() const { return static_cast<uint32_t>(store.size()); }
    [[nodiscard]] bool empty() const { return store.empty(); }

    // Settling may run destructors that shrink or drop the sequence, so it comes before the index
    // check. A bad index raises a script exception and gives a null address.
    template <Access ACCESS>
    [[nodiscard]] void* at(uint32_t index) {
        if (!settleBeforeLending())
            return nullptr;
        return lend(elementType(), checkIndex(index, size()) ? &*position(index) : nullptr, ACCESS);
    }
    template <Access ACCESS>
    [[nodiscard]] void* front() {
        return at<ACCESS>(0);
    }
    template <Access ACCESS>
    [[nodiscard]] void* back() {
        if (!settleBeforeLending())
            return nullptr;
        // On an empty sequence, checking index 0 against a size of 0 fails before `std::prev`
        // could step back from the end.
        return lend(elementType(), checkIndex(0, size()) ? &*std::prev(store.end()) : nullptr, ACCESS);
    }

    // The index is checked in `adopt`, after the copy, because copying may run script code that
    // changes the length.
    void insert(uint32_t index, const void* value) {
        const Hold hold(*this);
        adopt(index, elementType().copy(elementType().borrow(value)));
    }
    void pushFront(const void* value) { insert(0, value); }
    /// Appends where the sequence ends once the copy is made.
    void pushBack(const void* value) {
        const Hold hold(*this);
        const std::optional<Element> copy = elementType().copy(elementType().borrow(value));
        adopt(size(), copy);
    }

    void erase(uint32_t index) {
        const Hold hold(*this);
        if (!checkIndex(index, size()) || !mayChange())
            return;
        const auto place = position(index);
        const Element removed = *place;
        store.erase(place);
        releaseElement(elementType(), removed);
    }
    void popFront() { erase(0); }
    void popBack() {
        const Hold hold(*this);
        // The size is read after the hold has settled the loans, which can change it. On an empty
        // sequence `size() - 1` wraps to 4294967295, which `erase` rejects as out of bounds.
        erase(size() - 1);
    }

    void clear() {
        const Hold hold(*this);
        if (!mayChange())
            return;
        if (elementType().isPrimitive())
            store.clear();
        else
            releaseAll(std::exchange(store, {}));
    }

    // Compiles only for a store that has `reserve`, so it is bound for `Vector` alone.
    // Reallocation would invalidate a walk's iterators, hence the check.
    void reserve(uint32_t length) {
        const Hold hold(*this);
        if (mayChange())
            store.reserve(length);
    }

    [[nodiscard]] int find(const void* value) const {
        // Comparing may run script code, but the walk refuses insertion and removal meanwhile, so
        // the iterator below stays valid.
        Walk walk(*this, Loans::EndHold);
        if (!walk.requireEquality())
            return -1;
        const Element wanted = elementType().borrow(value);
        int index = 0;
        for (auto place = store.begin(); place != store.end(); ++place, ++index)
            if (walk.equal(*place, wanted))
                return index;
        return -1;
    }
    [[nodiscard]] bool contains(const void* value) const { return find(value) >= 0; }

    void sort(bool ascending) {
        const Hold hold(*this);
        // The temporary walk ends with this condition; if it lasted longer, `mayChange` in
        // `sortSlots` would refuse to sort.
        if (!Walk(*this).requireOrder())
            return;
        std::vector<void*> slots;
        slots.reserve(store.size());
        for (Element& element : store)
            slots.push_back(&element);
        sortSlots(slots, ascending);
    }

    [[nodiscard]] Owned<CScriptArray> values() const {
        const Walk walk(*this, Loans::EndHold);
        // The vector copies the elements without taking references, so the walk has to last until
        // `createCopies` is done.
        return {CScriptArray::createCopies(resultTypeOf("values"), std::vector<Element>(store.begin(), store.end()))};
    }

    void enumReferences(asIScriptEngine*) {
        for (const Element element : store)
            elementType().report(element);
    }
    void releaseReferences(asIScriptEngine*) { clear(); }

private:
    explicit ScriptSequence(asITypeInfo& type) : ScriptContainer(type) {}
    // Elements have to go before the base class does, as its loan decides whether each is released
    // now or kept.
    ~ScriptSequence() override { releaseAll(store); }

    /// Counts from the nearer end, so that both ends of a list are reached at once.
    typename Store::iterator position(uint32_t index) {
        // With 10 elements, index 3 steps 3 from the start and index 8 steps 2 back from the end.
        // Index 10 gives `end()`, where an insertion appends.
        return index < size() / 2 ? std::next(store.begin(), index) : std::prev(store.end(), size() - index);
    }

    /// Takes over the element's reference, also when it fails.
    bool adopt(uint32_t index, std::optional<Element> element) {
        if (!element)
            return false;
        // The limit is one above the length, so that 3 elements accept 0 to 3, with 3 appending.
        if (!checkIndex(index, store.size() + 1) || !mayChange()) {
            releaseElement(elementType(), *element);
            return false;
        }
        store.insert(position(index), *element);
        return true;
    }

    // Except in the destructor, the store passed here is already detached from the sequence, so
    // script code that a release runs can't change what the loop walks.
    void releaseAll(const Store& elements) const {
        for (const Element element : elements)
            releaseElement(elementType(), element);
    }

    Store store;
};

template <class Store>
ScriptClass<ScriptSequence<Store>> registerSequence(asIScriptEngine& engine, const std::string& name) {
    using Sequence = ScriptSequence<Store>;
    return registerContainer<Sequence>(engine, name, ContainerKind::Values)
        .method("void push_back(const T&in)", &Sequence::pushBack)
        .method("void pop_back()", &Sequence::popBack)
        .method("T& front()", &Sequence::template front<ScriptContainer::Access::Write>)
        .method("const T& front() const", &Sequence::template front<ScriptContainer::Access::Read>)
        .method("T& back()", &Sequence::template back<ScriptContainer::Access::Write>)
        .method("const T& back() const", &Sequence::template back<ScriptContainer::Access::Read>)
        .method("void insert(uint index, const T&in value)", &Sequence::insert)
        .method("void erase(uint)", &Sequence::erase)
        .method("int find(const T&in) const", &Sequence::find)
        .method("void sort(bool ascending = true)", &Sequence::sort);
}

template <class Sequence>
void addIndexing(ScriptClass<Sequence>& sequence) {
    sequence.method("T& opIndex(uint)", &Sequence::template at<ScriptContainer::Access::Write>)
        .method("const T& opIndex(uint) const", &Sequence::template at<ScriptContainer::Access::Read>);
}

template <class Sequence>
void addFrontOperations(ScriptClass<Sequence>& sequence) {
    sequence.method("void push_front(const T&in)", &Sequence::pushFront)
        .method("void pop_front()", &Sequence::popFront);
}

} // namespace

void registerScriptSequences(asIScriptEngine& engine) {
    auto vector = registerSequence<std::vector<Element>>(engine, "Vector");
    addIndexing(vector);
    vector.method("void reserve(uint)", &ScriptSequence<std::vector<Element>>::reserve);

    // A list gets no `opIndex`; `position` would have to step through its nodes.
    auto list = registerSequence<std::list<Element>>(engine, "List");
    addFrontOperations(list);

    auto deque = registerSequence<std::deque<Element>>(engine, "Deque");
    addIndexing(deque);
    addFrontOperations(deque);
}

} // namespace Zorvik

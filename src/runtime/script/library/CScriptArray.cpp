/*
 * Implements the script type Array<T> as one block of slots that grows by realloc and whose
 * contents move as raw bytes, while ElementType copies, assigns and releases the elements.
 * Copying, destroying or comparing an element may run script code that reaches the same array, so
 * the operations that do this take a Hold or a Walk and keep the count and slots consistent around
 * such calls. New elements enter through adopt, except those that grow fills with zeros. Failures
 * become script exceptions, after which the methods return early.
 */
#include "runtime/script/library/CScriptArray.h"

#include "runtime/script/library/InitList.h"
#include "runtime/script/library/PortableClass.h"
#include "runtime/script/library/ScriptLibrary.h"

#include <algorithm>
#include <cstdlib>

namespace Zorvik {

namespace {

constexpr uint64_t MAX_BYTES = (uint64_t{1} << 32) - 12;

} // namespace

CScriptArray* CScriptArray::create(asITypeInfo* type, uint32_t length) {
    auto* array = new CScriptArray(*type);
    array->resize(length);
    return publish(array);
}

// Reserving the whole length first spares a realloc for each element. The first copy that fails
// ends the loop, and the array is published with the elements it has by then.
CScriptArray* CScriptArray::createFilled(asITypeInfo* type, uint32_t length, const void* value) {
    auto* array = new CScriptArray(*type);
    const ElementType& elements = array->elementType();
    bool filling = array->reserve(length);
    for (uint32_t i = 0; filling && i < length; ++i)
        filling = array->adopt(i, elements.copy(elements.borrow(value)));
    return publish(array);
}

CScriptArray* CScriptArray::createFromList(asITypeInfo* type, void* list) {
    auto* array = new CScriptArray(*type);
    InitList entries(list);
    // The list begins with the number of elements, and each take moves on to the next entry, so
    // the reading order matters.
    const auto length = entries.read<uint32_t>();
    bool filling = array->reserve(length);
    for (uint32_t i = 0; filling && i < length; ++i)
        filling = array->adopt(i, array->elementType().take(entries));
    return publish(array);
}

CScriptArray* CScriptArray::createCopies(asITypeInfo* type, std::span<const Element> elements) {
    auto* array = new CScriptArray(*type);
    bool filling = array->reserve(elements.size());
    for (uint32_t i = 0; filling && i < elements.size(); ++i)
        filling = array->adopt(i, array->elementType().copy(elements[i]));
    return publish(array);
}

CScriptArray::~CScriptArray() {
    if (!elementType().isPrimitive())
        for (uint32_t i = 0; i < count; ++i)
            releaseElement(elementType(), load(i));
    std::free(slots);
}

// Assigning from itself or from another array type changes nothing and raises no exception.
// Otherwise the lengths are matched first: going from three elements to five creates two, then
// assigns all five.
CScriptArray& CScriptArray::assign(const CScriptArray& other) {
    if (&other == this || other.getType() != getType())
        return *this;
    const Hold hold(*this);
    // The destructors and constructors that resizing runs meet the source whole, as do the assignments.
    const Walk source(other);
    resize(other.count);
    // The lengths still differ if resizing was refused or failed, and the loops below rely on one
    // count for both arrays.
    if (count != other.count)
        return *this;
    if (elementType().isPrimitive()) {
        std::copy(other.slots, other.slot(count), slots);
        return *this;
    }
    const Walk target(*this);
    for (uint32_t i = 0; i < count; ++i)
        elementType().assign(elementAt(i), other.load(i));
    return *this;
}

bool CScriptArray::equals(const CScriptArray& other) const {
    if (other.getType() != getType())
        return false;
    Walk walk(*this, Loans::EndHold);
    const Walk otherWalk(other);
    if (other.count != count)
        return false;
    for (uint32_t i = 0; i < count; ++i)
        if (!walk.equal(load(i), other.load(i)))
            return false;
    return true;
}

void* CScriptArray::elementAt(uint32_t index) const {
    return checkIndex(index, count) ? elementType().valueIn(slot(index)) : nullptr;
}

void* CScriptArray::lendElement(uint32_t index) {
    if (!settleBeforeLending())
        return nullptr;
    return lend(elementType(), checkIndex(index, count) ? slot(index) : nullptr, Access::Write);
}

const void* CScriptArray::lendConstElement(uint32_t index) const {
    if (!settleBeforeLending())
        return nullptr;
    return lend(elementType(), checkIndex(index, count) ? slot(index) : nullptr, Access::Read);
}

// The value is copied before anything moves: it may lie in this very array, where realloc or the
// shift in adopt would pull it from under the pointer.
void CScriptArray::add(const void* value) {
    const Hold hold(*this);
    const std::optional<Element> copy = elementType().copy(elementType().borrow(value));
    // The copy may have changed the length.
    adopt(count, copy);
}

void CScriptArray::insertAt(uint32_t index, const void* value) {
    const Hold hold(*this);
    adopt(index, elementType().copy(elementType().borrow(value)));
}

// With [a, b, c, d] and index 1, c and d move down one place, the count becomes 3, and only then
// is b released. Its destructor may look at the array, which must no longer contain b.
void CScriptArray::removeAt(uint32_t index) {
    const Hold hold(*this);
    if (!checkIndex(index, count) || !mayChange())
        return;
    const Element removed = load(index);
    std::copy(slot(index + 1), slot(count), slot(index));
    --count;
    releaseElement(elementType(), removed);
}

void CScriptArray::resize(uint32_t length) {
    const Hold hold(*this);
    if (length == count || !mayChange())
        return;
    if (length < count)
        truncate(length);
    else if (reserve(length))
        grow(length);
}

// The length test must come before the index check, since for an empty range at 0 the sum would
// wrap. It is taken in 64 bits, so start 4294967295 with length 2 gives 4294967296 and not 0.
void CScriptArray::sortRange(uint32_t start, uint32_t length, bool ascending) {
    const Hold hold(*this);
    if (!Walk(*this).requireOrder() || length < 2 || !checkIndex(uint64_t{start} + length - 1, count))
        return;
    std::vector<void*> range(length);
    for (uint32_t i = 0; i < length; ++i)
        range[i] = slot(start + i);
    sortSlots(range, ascending);
}

void CScriptArray::reverse() {
    const Hold hold(*this);
    if (!mayChange())
        return;
    for (uint32_t i = 0; i < count / 2; ++i)
        std::swap_ranges(slot(i), slot(i + 1), slot(count - 1 - i));
}

int CScriptArray::find(uint32_t start, const void* value) const {
    Walk walk(*this, Loans::EndHold);
    if (!walk.requireEquality())
        return -1;
    const Element wanted = elementType().borrow(value);
    for (uint32_t i = start; i < count; ++i)
        if (walk.equal(load(i), wanted))
            return static_cast<int>(i);
    return -1;
}

// Looks for the same object, not for an equal one. A primitive matches only if `value` is the
// address of its slot.
int CScriptArray::findByRef(uint32_t start, const void* value) const {
    const ElementType& elements = elementType();
    for (uint32_t i = start; i < count; ++i)
        if (elements.isPrimitive() ? slot(i) == value : load(i).object == elements.borrow(value).object)
            return static_cast<int>(i);
    return -1;
}

// The garbage collector compares the references reported here with each object's count. An element
// left out would seem to be held from outside, and a cycle through it would never be freed.
void CScriptArray::enumReferences(asIScriptEngine*) {
    for (uint32_t i = 0; i < count; ++i)
        elementType().report(load(i));
}

// True means that the memory is there, not that the array may change: a length within the capacity
// returns before mayChange is asked, so callers ask for themselves.
bool CScriptArray::reserve(uint64_t length) {
    if (length <= capacity)
        return true;
    if (!mayChange())
        return false;
    const uint64_t bytes = length * elementType().size();
    if (bytes > MAX_BYTES) {
        raiseScriptException("Too large array size");
        return false;
    }
    // Growing by one stays cheap because realloc mostly extends the block where it lies.
    void* grown = std::realloc(slots, bytes);
    // A failed realloc leaves the old block in place, so slots and capacity still hold.
    if (!grown) {
        raiseScriptException("Out of memory");
        return false;
    }
    slots = static_cast<std::byte*>(grown);
    capacity = static_cast<uint32_t>(length);
    return true;
}

// Takes over the element, which ends up in the array or is released here. An empty optional means
// that making it failed.
bool CScriptArray::adopt(uint32_t index, std::optional<Element> element) {
    if (!element)
        return false;
    const uint64_t length = uint64_t{count} + 1;
    if (!checkIndex(index, length) || !mayChange() || !reserve(length)) {
        releaseElement(elementType(), *element);
        return false;
    }
    // The ranges overlap, so copying starts at the back. With [a, b, c] and index 1, c goes to
    // place 3 and b to 2, which frees place 1 for the new element.
    std::copy_backward(slot(index), slot(count), slot(count + 1));
    elementType().store(slot(index), *element);
    ++count;
    return true;
}

void CScriptArray::grow(uint32_t length) {
    if (!elementType().isObject()) {
        std::fill(slot(count), slot(length), std::byte{0});
        count = length;
        return;
    }
    // The count rises with each finished element, so a constructor that looks at the array meets
    // only those that exist. If the third of five fails, two have been added.
    for (uint32_t i = count; i < length; ++i)
        if (!adopt(i, elementType().create()))
            return;
}

// The elements are set aside and the count lowered before the first release, because a destructor
// may run script code that adds to the array and reuses their slots.
void CScriptArray::truncate(uint32_t length) {
    std::vector<Element> removed;
    if (!elementType().isPrimitive()) {
        removed.reserve(count - length);
        for (uint32_t i = length; i < count; ++i)
            removed.push_back(load(i));
    }
    count = length;
    for (const Element element : removed)
        releaseElement(elementType(), element);
}

namespace {

// A function pointer carries no default arguments, so the factory without a length needs its own
// function.
CScriptArray* createEmpty(asITypeInfo* type) {
    return CScriptArray::create(type);
}

template <bool ASCENDING>
void sortAll(CScriptArray& array) {
    array.sortRange(0, array.length(), ASCENDING);
}

template <bool ASCENDING>
void sortSome(CScriptArray& array, uint32_t start, uint32_t length) {
    array.sortRange(start, length, ASCENDING);
}

int findFirst(const CScriptArray& array, const void* value) {
    return array.find(0, value);
}

int findFirstByRef(const CScriptArray& array, const void* value) {
    return array.findByRef(0, value);
}

} // namespace

void registerScriptArray(asIScriptEngine& engine, bool asDefault, CallConvention convention) {
    ScriptContainer::installCleanup(engine);
    engine.RegisterObjectType("Array<class T>", 0, asOBJ_REF | asOBJ_GC | asOBJ_TEMPLATE);
    PortableClass<CScriptArray> array(engine, "Array<T>", convention);
    array.templateCallback<&ElementType::acceptSubtypes>()
        .factory<&createEmpty>("Array<T>@ f(int&in)")
        .factory<&CScriptArray::create>("Array<T>@ f(int&in, uint length)")
        .factory<&CScriptArray::createFilled>("Array<T>@ f(int&in, uint length, const T &in value)")
        .listFactory<&CScriptArray::createFromList>("Array<T>@ f(int&in type, int&in list) {repeat T}")
        .collected()
        .method<&CScriptArray::lendElement>("T &opIndex(uint)")
        .method<&CScriptArray::lendConstElement>("const T &opIndex(uint) const")
        .method<&CScriptArray::assign>("Array<T> &opAssign(const Array<T>&in)")
        .method<&CScriptArray::insertAt>("void insertAt(uint index, const T&in value)")
        .method<&CScriptArray::removeAt>("void removeAt(uint)")
        .method<&CScriptArray::removeLast>("void removeLast()")
        .method<&CScriptArray::length>("uint length() const")
        .method<&CScriptArray::resize>("void resize(uint)")
        .method<&sortAll<true>>("void sortAsc()")
        .method<&sortSome<true>>("void sortAsc(uint start, uint count)")
        .method<&sortAll<false>>("void sortDesc()")
        .method<&sortSome<false>>("void sortDesc(uint start, uint count)")
        .method<&CScriptArray::reverse>("void reverse()")
        .method<&findFirst>("int find(const T&in) const")
        .method<&CScriptArray::find>("int find(uint start, const T&in value) const")
        .method<&findFirstByRef>("int findByRef(const T&in) const")
        .method<&CScriptArray::findByRef>("int findByRef(uint start, const T&in value) const")
        .method<&CScriptArray::equals>("bool opEquals(const Array<T>&in) const")
        .method<&CScriptArray::isEmpty>("bool isEmpty() const");
    if (convention == CallConvention::Native)
        array.method<&CScriptArray::add>("void add(const T&in)")
            .method<&CScriptArray::setCapacity>("void setCapacity(uint)")
            .method<&CScriptArray::clear>("void clear()");
    else
        array.method<&CScriptArray::add>("void insertLast(const T&in)")
            .method<&CScriptArray::setCapacity>("void reserve(uint)")
            .method<&CScriptArray::length>("uint get_length() const")
            .method<&CScriptArray::resize>("void set_length(uint)");
    // Makes `T[]` in scripts mean Array<T>, which must be registered by then.
    if (asDefault)
        engine.RegisterDefaultArrayType("Array<T>");
}

} // namespace Zorvik

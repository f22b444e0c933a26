/*
 * Implements the script dictionary over a hash map and registers it, with its value type, with the
 * script engine. Copying or releasing a value may run script code that comes back to the same
 * dictionary, and the order of steps follows from that: new values are made before they go into
 * the map, and old ones leave it before they are released. `Hold` keeps the dictionary alive
 * meanwhile, `Walk` bars new and removed entries during a copy, and the loan decides whether a
 * removed entry is destroyed at once or kept. Registration must come first, since it stores the
 * types that `create` and `getKeys` look up.
 */
#include "runtime/script/library/CScriptDictionary.h"

#include "runtime/script/library/CScriptArray.h"
#include "runtime/script/library/InitList.h"
#include "runtime/script/library/PortableClass.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Zorvik {

namespace {

// The key of the cache among the engine's user data. Storing, reading and cleaning up must all use
// the same one.
constexpr asPWORD CACHE_USER_DATA = 1003;

struct DictionaryCache {
    static DictionaryCache* of(const asIScriptEngine& engine) {
        return static_cast<DictionaryCache*>(engine.GetUserData(CACHE_USER_DATA));
    }

    asITypeInfo* dictionaryType;
    asITypeInfo* keyArrayType;
};

// Widens a listed number to one of the two stored forms: an int8 of -1 becomes the int64 -1, a
// float of 0.5 the double 0.5. A uint64 above the int64 range wraps, so its largest value becomes
// -1.
DictionaryValue readNumber(asIScriptEngine& engine, InitList& list, int typeId) {
    const size_t size = engine.GetSizeOfPrimitiveType(typeId);
    Element bytes;
    std::memcpy(&bytes.bits, list.next(size), size);
    return visitPrimitive(typeId, bytes, []<class Number>(Number number) {
        return DictionaryValue(static_cast<std::conditional_t<std::is_integral_v<Number>, int64_t, double>>(number));
    });
}

// A listed value is its type id followed by a payload whose size depends on that type. Each branch
// must step over exactly that payload, or the next pair would be read from the wrong place.
DictionaryValue readValue(asIScriptEngine& engine, InitList& list) {
    auto& listedType = *static_cast<int32_t*>(list.next(sizeof(int32_t)));
    const int typeId = listedType;
    // A null has no type, but takes a handle's room. The script engine forgets that room when it destroys the list,
    // and crashes on the pairs that follow, unless the entry passes for a number of that size.
    if (typeId == asTYPEID_VOID)
        listedType = sizeof(void*) == sizeof(int64_t) ? asTYPEID_INT64 : asTYPEID_INT32;
    // A bool's id lies below this range and an enum's above it, so both go on to the later branch
    // and keep their own type.
    if (typeId >= asTYPEID_INT8 && typeId <= asTYPEID_DOUBLE)
        return readNumber(engine, list, typeId);
    // `typeId` still says void here, although the list entry was rewritten. The value's
    // constructor then ignores the address, but `next` has moved past the handle's room.
    if (typeId == asTYPEID_VOID || (typeId & asTYPEID_OBJHANDLE))
        return {engine, list.next(sizeof(void*)), typeId};
    if (!(typeId & asTYPEID_MASK_OBJECT))
        return {engine, list.next(engine.GetSizeOfPrimitiveType(typeId)), typeId};
    const asITypeInfo& type = *engine.GetTypeInfoById(typeId);
    // An object of a value type lies in the list itself, one of a reference type behind a pointer.
    // The constructor copies either, and makes an empty object value of a null pointer.
    return {engine, type.GetFlags() & asOBJ_VALUE ? list.next(type.GetSize()) : list.read<void*>(), typeId};
}

} // namespace

CScriptDictionary* CScriptDictionary::create(asIScriptEngine& engine) {
    auto* dictionary = new CScriptDictionary(engine);
    // The values may hold handles that lead back to this dictionary, a cycle that reference
    // counting alone would never free.
    engine.NotifyGarbageCollectorOfNewObject(dictionary, DictionaryCache::of(engine)->dictionaryType);
    return dictionary;
}

CScriptDictionary* CScriptDictionary::createFromList(asIScriptEngine& engine, void* list) {
    CScriptDictionary* dictionary = create(engine);
    InitList pairs(list);
    for (auto remaining = pairs.read<uint32_t>(); remaining > 0; --remaining) {
        const String& key = *static_cast<const String*>(pairs.read<void*>());
        // The value is read before the key is looked up, since an assignment evaluates its right
        // side first. A repeated key overwrites the earlier value.
        dictionary->entries[key] = readValue(engine, pairs);
    }
    return dictionary;
}

CScriptDictionary& CScriptDictionary::assign(const CScriptDictionary& other) {
    if (&other == this || !mayChange())
        return *this;
    Entries copies;
    {
        // `clone` may run script code, and an entry added or removed by it could invalidate the
        // iterator of this loop.
        const Walk walk(other);
        for (const auto& [key, value] : other.entries)
            copies.try_emplace(key, value.clone());
    }
    // What this held is released once the walk is over, so that its destructors may change the other dictionary.
    entries.swap(copies);
    // The new entries are in place by now, so destructors that look into this dictionary find
    // those and not the old ones.
    retireAll(copies);
    return *this;
}

// Replacing the value of a present key leaves the map's structure alone, so it is allowed even
// during a copy; `mayChange` is asked just for a new key. The move assignment puts the new value
// in place before it releases the old one.
void CScriptDictionary::set(const String& key, const void* reference, int typeId) {
    const Hold hold(*this);
    Lending::settle();
    DictionaryValue value(engine, reference, typeId);
    if (const auto entry = entries.find(key); entry != entries.end())
        entry->second = std::move(value);
    else if (mayChange())
        entries.emplace(key, std::move(value));
}

DictionaryValue* CScriptDictionary::atOrInsert(const String& key) {
    if (!settleBeforeLending())
        return nullptr;
    // A present key is lent even while the dictionary is copied, since writing to its value moves
    // no entry.
    if (const auto entry = entries.find(key); entry != entries.end())
        return const_cast<DictionaryValue*>(lend(entry->second));
    // The map keeps each entry in a node of its own, so the lent address stays good when later
    // insertions rehash the map.
    return mayChange() ? const_cast<DictionaryValue*>(lend(entries[key])) : nullptr;
}

bool CScriptDictionary::remove(const String& key) {
    // What goes as the loans settle may drop the dictionary.
    const Hold hold(*this);
    Lending::settle();
    if (!mayChange())
        return false;
    // Extracting moves the node out whole: the value keeps its address, which a script may have
    // been lent. An absent key gives an empty node.
    Entries::node_type entry = entries.extract(key);
    if (entry.empty())
        return false;
    retire(std::move(entry));
    return true;
}

void CScriptDictionary::deleteAll() {
    // What goes as the loans settle may drop the dictionary.
    const Hold hold(*this);
    Lending::settle();
    if (!mayChange())
        return;
    Entries removed;
    // Emptied in one step, so destructors see an empty dictionary, and entries that they add to it
    // stay.
    removed.swap(entries);
    retireAll(removed);
}

// Owns the map node rather than a value moved out of it, because a move would change the address
// that was lent.
struct CScriptDictionary::RetiredEntry : Lending::Kept {
    explicit RetiredEntry(Entries::node_type entry) : entry(std::move(entry)) {}

    Entries::node_type entry;
};

void CScriptDictionary::retire(Entries::node_type entry) const {
    const Lending::Wait wait = loan.wait();
    // Nothing lent is in use, so the entry is destroyed as the parameter goes out of scope.
    if (!wait)
        return;
    // Releasing the value runs script code, which may drop the dictionary.
    const Hold hold(*this);
    // Lets go of the object now, not when the loans end, and makes an assignment under way to this
    // value fail. What is kept is an empty value at the old address.
    entry.mapped().retire();
    wait.keep(std::make_unique<RetiredEntry>(std::move(entry)));
}

void CScriptDictionary::retireAll(Entries& removed) const {
    const Lending::Wait wait = loan.wait();
    // The entries are left in `removed`, and the caller's map destroys them.
    if (!wait)
        return;
    const Hold hold(*this);
    for (auto entry = removed.begin(); entry != removed.end();) {
        // Extraction invalidates the iterator to the extracted entry, so the next one is taken
        // first. It stays valid while `retire` runs script code, because `removed` is a local of
        // the caller that scripts can't reach.
        const auto next = std::next(entry);
        Entries::node_type taken = removed.extract(entry);
        taken.mapped().retire();
        wait.keep(std::make_unique<RetiredEntry>(std::move(taken)));
        entry = next;
    }
}

// Takes no loan, since the value is written to `out` and no address of it is given away. An absent
// key leaves `out` untouched.
bool CScriptDictionary::get(const String& key, void* out, int typeId) const {
    const auto entry = entries.find(key);
    return entry != entries.end() && entry->second.get(engine, out, typeId);
}

const DictionaryValue* CScriptDictionary::at(const String& key) const {
    if (!settleBeforeLending())
        return nullptr;
    // Looked up after settling, because what goes then may run script code that removes the key.
    const auto entry = entries.find(key);
    if (entry != entries.end())
        return lend(entry->second);
    raiseScriptException("Invalid access to non-existing value");
    return nullptr;
}

Owned<CScriptArray> CScriptDictionary::getKeys() const {
    std::vector<Element> keys;
    keys.reserve(entries.size());
    // Collects the addresses of the keys inside the map; the array makes copies of its own. If it
    // can't be created, the result is null and a script exception is raised.
    for (const auto& entry : entries)
        keys.push_back({.object = const_cast<String*>(&entry.first)});
    return {CScriptArray::createCopies(DictionaryCache::of(engine)->keyArrayType, keys)};
}

CScriptDictionary::Hold::Hold(const CScriptDictionary& dictionary) : dictionary(dictionary) {
    dictionary.addRef();
}

// May destroy the dictionary, so a method must not touch its members after its `Hold` has ended.
CScriptDictionary::Hold::~Hold() {
    dictionary.release();
}

// A count and not a flag, because copying a value may copy the same dictionary again: when the
// inner copy ends, the count goes from 2 to 1 and changes stay barred.
CScriptDictionary::Walk::Walk(const CScriptDictionary& dictionary) : Hold(dictionary) {
    ++dictionary.walks;
}

// Runs before the destructor of the base `Hold`, so the dictionary is still alive when the count
// drops.
CScriptDictionary::Walk::~Walk() {
    --dictionary.walks;
}

// Raising the exception does not leave the calling C++ method, which has to return by itself on
// false.
bool CScriptDictionary::mayChange() const {
    if (walks > 0)
        raiseScriptException("A dictionary cannot be changed while it is copied");
    return walks == 0;
}

// Entries kept for a loan need no report, since their values were emptied when they were retired.
void CScriptDictionary::enumReferences(asIScriptEngine*) {
    for (const auto& entry : entries)
        entry.second.report();
}

namespace {

template <class Number>
constexpr int TYPE_ID = std::is_integral_v<Number> ? asTYPEID_INT64 : asTYPEID_DOUBLE;

// The script engine provides raw memory, so the value is built in place; `destructValue` likewise
// ends the value without freeing the memory.
void constructValue(DictionaryValue& memory) {
    new (&memory) DictionaryValue;
}

void destructValue(DictionaryValue& value) {
    value.~DictionaryValue();
}

/// Copying an object runs script code, and so does letting go of the object that the value held: either may destroy
/// the value that is assigned to. That raises an exception, since the script engine would go on with the reference
/// that the assignment returns.
template <class Make>
DictionaryValue& assignMade(DictionaryValue& value, Make make) {
    if (!value.replace(make))
        raiseScriptException("The value assigned to was destroyed during the assignment");
    return value;
}

// The copy is passed as a callback so that it runs within `replace`, which can then tell whether
// the value survived it.
DictionaryValue& assignValue(DictionaryValue& value, const DictionaryValue& other) {
    return &value == &other ? value : assignMade(value, [&] { return other.clone(); });
}

template <class Number>
DictionaryValue& assignNumber(DictionaryValue& value, Number number) {
    return assignMade(value, [&] { return DictionaryValue(number); });
}

// A number or an empty value doesn't know its engine, so the running context supplies it. With no
// active context the value stays as it was.
DictionaryValue& assignAny(DictionaryValue& value, const void* reference, int typeId) {
    if (const asIScriptContext* context = asGetActiveContext())
        assignMade(value, [&] { return DictionaryValue(*context->GetEngine(), reference, typeId); });
    return value;
}

void convertToAny(const DictionaryValue& value, void* out, int typeId) {
    if (const asIScriptContext* context = asGetActiveContext())
        value.get(*context->GetEngine(), out, typeId);
}

// A double of 3.7 gives the int64 3, and an object or an empty value gives 0. The initial 0
// remains when no context is active.
template <class Number>
Number convertToNumber(const DictionaryValue& value) {
    Number number = 0;
    convertToAny(value, &number, TYPE_ID<Number>);
    return number;
}

template <class Number>
void setNumber(CScriptDictionary& dictionary, const String& key, const Number& number) {
    dictionary.set(key, &number, TYPE_ID<Number>);
}

// True for a present key even if its value is no number: an object then reads as 0.
template <class Number>
bool getNumber(const CScriptDictionary& dictionary, const String& key, Number& number) {
    return dictionary.get(key, &number, TYPE_ID<Number>);
}

// The factories follow the generic convention everywhere, because that tells them their engine.
void factory(asIScriptGeneric* call) {
    call->SetReturnAddress(CScriptDictionary::create(*call->GetEngine()));
}

void listFactory(asIScriptGeneric* call) {
    call->SetReturnAddress(CScriptDictionary::createFromList(*call->GetEngine(), call->GetArgAddress(0)));
}

void registerValue(asIScriptEngine& engine, CallConvention convention) {
    engine.RegisterObjectType("DictionaryValue", sizeof(DictionaryValue),
                              asOBJ_VALUE | asOBJ_ASHANDLE | asOBJ_APP_CLASS_CDK);
    // `opHndlAssign` and `opAssign` can share `assignAny` because the type id tells them apart:
    // with the handle bit set the value takes a reference, without it a copy of the object.
    PortableClass<DictionaryValue>(engine, "DictionaryValue", convention)
        .behaviour<&constructValue>(asBEHAVE_CONSTRUCT, "void f()")
        .behaviour<&destructValue>(asBEHAVE_DESTRUCT, "void f()")
        .method<&assignValue>("DictionaryValue &opAssign(const DictionaryValue &in)")
        .methodTakingAny<&assignAny>("DictionaryValue &opHndlAssign(const ?&in)")
        .methodTakingAny<&assignAny>("DictionaryValue &opAssign(const ?&in)")
        .method<&assignNumber<double>>("DictionaryValue &opAssign(double)")
        .method<&assignNumber<int64_t>>("DictionaryValue &opAssign(int64)")
        .methodTakingAny<&convertToAny>("void opCast(?&out)")
        .methodTakingAny<&convertToAny>("void opConv(?&out)")
        .method<&convertToNumber<int64_t>>("int64 opConv()")
        .method<&convertToNumber<double>>("double opConv()");
}

void registerDictionary(asIScriptEngine& engine, CallConvention convention) {
    engine.RegisterObjectType("Dictionary", 0, asOBJ_REF | asOBJ_GC);
    // In the list pattern `?` accepts any type and puts the type id before the value, which is
    // what `readValue` relies on. For {{"a", 1}, {"b", 0.5}} the list starts with the count 2,
    // then holds key, type id and value twice.
    ScriptClass<CScriptDictionary>(engine, "Dictionary")
        .factory("Dictionary@ f()", asFunctionPtr(&factory))
        .listFactory("Dictionary @f(int &in) {repeat {String, ?}}", asFunctionPtr(&listFactory));
    PortableClass<CScriptDictionary>(engine, "Dictionary", convention)
        .collected()
        .method<&CScriptDictionary::assign>("Dictionary &opAssign(const Dictionary &in)")
        .methodTakingAny<&CScriptDictionary::set>("void set(const String &in, const ?&in)")
        .methodTakingAny<&CScriptDictionary::get>("bool get(const String &in, ?&out) const")
        .method<&setNumber<int64_t>>("void set(const String &in, const int64&in)")
        .method<&getNumber<int64_t>>("bool get(const String &in, int64&out) const")
        .method<&setNumber<double>>("void set(const String &in, const double&in)")
        .method<&getNumber<double>>("bool get(const String &in, double&out) const")
        .method<&CScriptDictionary::exists>("bool exists(const String &in) const")
        .method<&CScriptDictionary::isEmpty>("bool isEmpty() const")
        .method<&CScriptDictionary::getSize>("uint getSize() const")
        .method<&CScriptDictionary::remove>("bool delete(const String &in)")
        .method<&CScriptDictionary::deleteAll>("void deleteAll()")
        .method<&CScriptDictionary::getKeys>("Array<String> @getKeys() const")
        .method<&CScriptDictionary::atOrInsert>("DictionaryValue &opIndex(const String &in)")
        .method<&CScriptDictionary::at>("const DictionaryValue &opIndex(const String &in) const");
}

} // namespace

// Values come first, since the dictionary's index operators name their type. `String` and `Array`
// must be registered already, because the declarations use them.
void registerScriptDictionary(asIScriptEngine& engine, CallConvention convention) {
    registerValue(engine, convention);
    registerDictionary(engine, convention);
    // A cache from an earlier call is kept; storing another would leak it.
    if (DictionaryCache::of(engine))
        return;
    engine.SetUserData(
        new DictionaryCache{engine.GetTypeInfoByName("Dictionary"), engine.GetTypeInfoByDecl("Array<String>")},
        CACHE_USER_DATA);
    // The callback must be a plain function pointer, so the lambda captures nothing and finds the
    // cache through the engine it is given.
    engine.SetEngineUserDataCleanupCallback([](asIScriptEngine* owner) { delete DictionaryCache::of(*owner); },
                                            CACHE_USER_DATA);
}

} // namespace Zorvik

/*
 * Works out from a type id how elements are stored, owned and compared, and does that work through
 * the script engine. The constructor tells primitives, whose bytes fill the slot, from handles and
 * objects, whose slot holds a pointer, and the other methods branch on this. Copying an object
 * builds on `create` and `assign`, while assigning a handle builds on `copy` and `release`. The
 * methods that the constructor looks up are run later by `ElementComparer`, which relies on their
 * exact signatures.
 */
#include "runtime/script/library/ElementType.h"

#include "runtime/script/library/InitList.h"

#include <string_view>

namespace Zorvik {

namespace {

// Type ids that differ only in these bits name the same class, as `T`, `T@` and `const T@` do.
constexpr int HANDLE_BITS = asTYPEID_OBJHANDLE | asTYPEID_HANDLETOCONST;

bool hasDefaultConstructor(const asITypeInfo& type) {
    for (asUINT i = 0; i < type.GetBehaviourCount(); ++i) {
        asEBehaviours behaviour{};
        const asIScriptFunction* function = type.GetBehaviourByIndex(i, &behaviour);
        if (behaviour == asBEHAVE_CONSTRUCT && function->GetParamCount() == 0)
            return true;
    }
    return false;
}

bool hasDefaultFactory(const asITypeInfo& type) {
    for (asUINT i = 0; i < type.GetFactoryCount(); ++i)
        if (type.GetFactoryByIndex(i)->GetParamCount() == 0)
            return true;
    return false;
}

bool canBeHeldByValue(const asITypeInfo& type) {
    // Another template's parameter, as in the `Array<K>` that a map declares, is judged once it is known.
    if (type.GetFlags() & asOBJ_TEMPLATE_SUBTYPE)
        return true;
    if (type.GetFlags() & asOBJ_VALUE)
        return (type.GetFlags() & asOBJ_POD) || hasDefaultConstructor(type);
    // A reference type has factories in place of constructors, and the engine can be set to forbid
    // assigning it by value, which `copy` needs.
    return !type.GetEngine()->GetEngineProperty(asEP_DISALLOW_VALUE_ASSIGN_FOR_REF_TYPE) && hasDefaultFactory(type);
}

// Keeps a candidate only while it is the sole one. The second clears `function` and sets
// `ambiguous`; a third finds `function` null, but `ambiguous` still set, so it can't slip in.
void offer(ElementType::Method& method, asIScriptFunction* candidate) {
    method.ambiguous = method.ambiguous || method.function;
    method.function = method.ambiguous ? nullptr : candidate;
}

// A copy of a size that is known at compile time is one move, where any other is a call.
void copySlot(void* to, const void* from, uint32_t size) {
    switch (size) {
    case 1: std::memcpy(to, from, 1); break;
    case 2: std::memcpy(to, from, 2); break;
    case 4: std::memcpy(to, from, 4); break;
    case 8: std::memcpy(to, from, 8); break;
    default: break;
    }
}

} // namespace

ElementType::ElementType(asIScriptEngine& engine, int typeId) : engine(&engine), typeId(typeId) {
    if (!(typeId & asTYPEID_MASK_OBJECT)) {
        slotSize = engine.GetSizeOfPrimitiveType(typeId);
        return;
    }
    objectType = engine.GetTypeInfoById(typeId);
    string = (typeId & ~HANDLE_BITS) == engine.GetStringFactoryReturnTypeId();
    scriptClass = objectType->GetFlags() & asOBJ_SCRIPT_OBJECT;
    dictionaryValue = std::string_view(objectType->GetName()) == "DictionaryValue";
    scriptCode = isHandle() ? !string : scriptClass || (objectType->GetFlags() & asOBJ_GC);
    findMethods();
}

bool ElementType::acceptSubtypes(asITypeInfo* container, bool& dontGarbageCollect) {
    // Numbers can't be part of a cycle, so a container of `int` alone is left out of garbage
    // collection. One handle among the subtypes is enough to keep the container in.
    bool mayFormCycles = false;
    for (asUINT i = 0; i < container->GetSubTypeCount(); ++i) {
        const int subtypeId = container->GetSubTypeId(i);
        if (subtypeId == asTYPEID_VOID)
            return false;
        if (subtypeId & asTYPEID_OBJHANDLE) {
            mayFormCycles = true;
        } else if (subtypeId & asTYPEID_MASK_OBJECT) {
            const asITypeInfo& subtype = *container->GetSubType(i);
            if (!canBeHeldByValue(subtype))
                return false;
            mayFormCycles = mayFormCycles || (subtype.GetFlags() & asOBJ_GC);
        }
    }
    dontGarbageCollect = !mayFormCycles;
    return true;
}

const char* ElementType::getName() const {
    return objectType ? objectType->GetName() : engine->GetTypeDeclaration(typeId);
}

Element ElementType::load(const void* slot) const {
    // Starts as zero, so the bytes beyond a small slot are defined: loading a one-byte 5 leaves
    // the other seven bytes 0.
    Element element;
    copySlot(&element, slot, slotSize);
    return element;
}

void ElementType::store(void* slot, Element element) const {
    copySlot(slot, &element, slotSize);
}

// For a `T` this is the pointer in the slot, but for an `int` or a `T@` it is the address of the
// slot itself. `borrow` goes the opposite way.
void* ElementType::valueIn(const void* slot) const {
    return isObject() ? load(slot).object : const_cast<void*>(slot);
}

Element ElementType::borrow(const void* value) const {
    return isObject() ? Element{.object = const_cast<void*>(value)} : load(value);
}

std::optional<Element> ElementType::create() const {
    if (!isObject())
        return Element{};
    if (void* object = engine->CreateScriptObject(objectType))
        return Element{.object = object};
    return std::nullopt;
}

std::optional<Element> ElementType::copy(Element source) const {
    if (isHandle())
        engine->AddRefScriptObject(source.object, objectType);
    if (!isObject())
        return source;
    // The copy begins as a default object and is then assigned to, so the type needs both
    // abilities. If construction fails, nothing is assigned.
    const std::optional<Element> element = create();
    if (element)
        assign(element->object, source);
    return element;
}

std::optional<Element> ElementType::take(InitList& list) const {
    // The list holds value types inline, so the entry is as wide as the object, not as a pointer.
    if (isObject() && (objectType->GetFlags() & asOBJ_VALUE))
        return copy(borrow(list.next(objectType->GetSize())));
    void* entry = list.next(slotSize);
    const Element element = load(entry);
    // Clearing the entry moves the reference out. If it stayed, the list would release it too, and
    // the element could be left with a destroyed object.
    store(entry, {});
    // Null is a proper value for a handle, but an object held by value must exist, so a null entry
    // becomes a default object.
    return isObject() && !element.object ? create() : element;
}

void ElementType::assign(void* value, Element source) const {
    if (isObject()) {
        engine->AssignScriptObject(value, source.object, objectType);
        return;
    }
    // The order matters for handles. The new reference is taken before the old one goes, so
    // assigning a handle to itself can't destroy its object. The release comes last because a
    // destructor may then run, and it must find the new value in place.
    const Element previous = load(value);
    store(value, *copy(source));
    release(previous);
}

void ElementType::addRef(Element element) const {
    if (scriptClass && element.object)
        static_cast<asIScriptObject*>(element.object)->AddRef(); // Quicker than the engine's way to any type.
    else if (objectType && element.object)
        engine->AddRefScriptObject(element.object, objectType);
}

void ElementType::release(Element element) const {
    if (scriptClass && element.object)
        static_cast<asIScriptObject*>(element.object)->Release();
    else if (objectType && element.object)
        engine->ReleaseScriptObject(element.object, objectType);
}

void ElementType::report(Element element) const {
    if (objectType && element.object)
        engine->GCEnumCallback(element.object);
}

void ElementType::findMethods() {
    const bool mustBeConst = typeId & asTYPEID_HANDLETOCONST;
    for (asUINT i = 0; i < objectType->GetMethodCount(); ++i) {
        asIScriptFunction* method = objectType->GetMethodByIndex(i);
        asDWORD resultFlags = 0;
        const int result = method->GetReturnTypeId(&resultFlags);
        // A result returned by reference would arrive as an address, where `ElementComparer` reads
        // the value itself. For a `const T@`, methods that aren't const are passed over and don't
        // make a match ambiguous.
        if ((mustBeConst && !method->IsReadOnly()) || (resultFlags & asTM_INOUTREF))
            continue;
        const std::string_view name = method->GetName();
        if (name == "opCmp" && result == asTYPEID_INT32 && takesOneElement(*method))
            offer(compareMethod, method);
        else if (name == "opEquals" && result == asTYPEID_BOOL && takesOneElement(*method))
            offer(equalsMethod, method);
        else if (name == "hash" && result == asTYPEID_UINT64 && method->GetParamCount() == 0)
            offer(hashMethod, method);
    }
}

// For elements of type `T`, `opCmp(const T &in)` and `opCmp(T@)` match, but `opCmp(T)`, which
// takes its argument by value, doesn't. A class with both matching forms is ambiguous.
bool ElementType::takesOneElement(const asIScriptFunction& method) const {
    if (method.GetParamCount() != 1)
        return false;
    int parameter = 0;
    asDWORD flags = 0;
    method.GetParam(0, &parameter, &flags);
    if ((parameter & ~HANDLE_BITS) != (typeId & ~HANDLE_BITS))
        return false;
    const bool mustBeConst = typeId & asTYPEID_HANDLETOCONST;
    const bool handle = parameter & asTYPEID_OBJHANDLE;
    // An inout reference has this bit set as well, so `const T &` is accepted too.
    if (flags & asTM_INREF)
        return !handle && (!mustBeConst || (flags & asTM_CONST));
    return !(flags & asTM_OUTREF) && handle && (!mustBeConst || (parameter & asTYPEID_HANDLETOCONST));
}

} // namespace Zorvik

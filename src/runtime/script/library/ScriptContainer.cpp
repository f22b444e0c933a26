#include "runtime/script/library/ScriptContainer.h"

#include "runtime/script/ScriptClass.h"
#include "runtime/script/library/DictionaryValue.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Zorvik {

namespace {

constexpr asPWORD SUBTYPES_USER_DATA = 1000;
/// What a script class was judged to be, so that each is judged once: 1 for a class that lets go of its objects
/// quietly, 2 for one that may not.
constexpr asPWORD QUIET_USER_DATA = 1004;

/// Whether destroying an object of this script class runs no script code: neither it nor a class that it derives from
/// has a destructor, and each member is a number, a `String`, a plain value or an object of such a class.
bool destroysQuietly(const asITypeInfo& objectClass, int depth = 0) {
    // Members of a script class by value nest only so far, as no class holds itself.
    if (depth > 32)
        return false;
    for (const asITypeInfo* base = &objectClass; base; base = base->GetBaseType())
        for (asUINT i = 0; i < base->GetBehaviourCount(); ++i) {
            asEBehaviours behaviour{};
            base->GetBehaviourByIndex(i, &behaviour);
            if (behaviour == asBEHAVE_DESTRUCT)
                return false;
        }
    asIScriptEngine& engine = *objectClass.GetEngine();
    for (asUINT i = 0; i < objectClass.GetPropertyCount(); ++i) {
        int typeId = 0;
        objectClass.GetProperty(i, nullptr, &typeId);
        if (!(typeId & asTYPEID_MASK_OBJECT))
            continue;
        if ((typeId & ~(asTYPEID_OBJHANDLE | asTYPEID_HANDLETOCONST)) == engine.GetStringFactoryReturnTypeId())
            continue;
        if (typeId & asTYPEID_OBJHANDLE)
            return false;
        const asITypeInfo* member = engine.GetTypeInfoById(typeId);
        const asDWORD flags = member ? member->GetFlags() : 0;
        if (flags & asOBJ_SCRIPT_OBJECT) {
            if (!destroysQuietly(*member, depth + 1))
                return false;
        } else if (!((flags & asOBJ_VALUE) && (flags & asOBJ_POD))) {
            return false;
        }
    }
    return true;
}

} // namespace

ScriptContainer::Walk::Walk(const ScriptContainer& container, Loans loans)
    : Hold(container, loans), ElementComparer(*container.type->GetEngine(), container.elementType()),
      container(container), outer(std::exchange(container.walk, this)) {}

ScriptContainer::Walk::~Walk() {
    container.walk = outer;
}

ScriptContainer::Hold::Hold(const ScriptContainer& container) : Hold(container, Loans::Settle) {}

ScriptContainer::Hold::Hold(const ScriptContainer& container, Loans loans) {
    const auto isInert = [](const ElementType& type) { return type.isPrimitive() || type.isString(); };
    const bool settling = loans == Loans::Settle && Lending::anyWaiting();
    if (settling || !isInert(container.elementType()) || !isInert(container.mappedType())) {
        held = &container;
        held->addRef();
    }
    // The engine has stored through what indexing lent by the time the container is used again.
    if (loans != Loans::Keep && container.held.object)
        container.endHold();
    if (settling)
        Lending::settle();
}

ScriptContainer::Hold::~Hold() {
    if (held)
        held->release();
}

void ScriptContainer::installCleanup(asIScriptEngine& engine) {
    engine.SetTypeInfoUserDataCleanupCallback(
        [](asITypeInfo* discarded) { delete static_cast<Subtypes*>(discarded->GetUserData(SUBTYPES_USER_DATA)); },
        SUBTYPES_USER_DATA);
}

ScriptContainer::ScriptContainer(asITypeInfo& type) : type(&type), subtypes(subtypesOf(type)) {
    type.AddRef();
}

ScriptContainer::~ScriptContainer() {
    // Nothing stores into this container's slots any more, but what the store replaced may still be in the statement
    // that indexed: the hold waits for it, instead of for the loans to end, since a container removed in a long loop
    // would otherwise keep one object a round.
    if (held.object && held.mark == Lending::mark())
        Lending::postpone(held.kept);
    if (judged.objectClass)
        judged.objectClass->Release();
    type->Release();
}

bool ScriptContainer::judge(asITypeInfo& objectClass) const {
    const auto verdict = reinterpret_cast<uintptr_t>(objectClass.GetUserData(QUIET_USER_DATA));
    bool quiet = verdict == 1;
    if (verdict == 0) {
        quiet = destroysQuietly(objectClass);
        objectClass.SetUserData(reinterpret_cast<void*>(uintptr_t{quiet ? 1U : 2U}), QUIET_USER_DATA);
    }
    objectClass.AddRef();
    if (judged.objectClass)
        judged.objectClass->Release();
    judged = {&objectClass, quiet};
    return quiet;
}

void ScriptContainer::hold(const ElementType& type, void* slot) const {
    void* object = ElementType::pointerIn(slot);
    if (held.object && held.mark != Lending::mark())
        held = {}; // The loans have ended, and the reference with them.
    if (held.object == object) {
        held.slot = slot;
        return;
    }
    // Any change to the container's elements but a store ends the hold first, so the slot that was lent is still
    // there. While it holds the object, letting go of the hold runs no script code, so that a loop over the container
    // holds one object at a time.
    const bool lastStillHeld = held.object && ElementType::pointerIn(held.slot) == held.object;
    if (lastStillHeld && object) {
        type.addRef({.object = object});
        type.release({.object = held.object});
        Lending::replace(held.kept, object);
        held.object = object;
        held.slot = slot;
        return;
    }
    // Ending a hold whose object a store has replaced could run script code, which indexing doesn't: it waits for the
    // statement to end.
    if (lastStillHeld)
        endHold();
    else if (held.object)
        Lending::postpone(held.kept);
    held = {};
    if (!object)
        return;
    type.addRef({.object = object});
    held = {object, slot, Lending::mark(), Lending::keep(type.getObjectType(), object)};
}

void ScriptContainer::endHold() const {
    const Held ending = std::exchange(held, {});
    if (ending.mark == Lending::mark())
        Lending::release(ending.kept);
}

void ScriptContainer::keepElement(const ElementType& type, Element element, const Lending::Wait& wait) const {
    // A dictionary value is kept empty, as its dictionary keeps one, so that an assignment to it stores nothing.
    if (type.isDictionaryValue())
        static_cast<DictionaryValue*>(element.object)->retire();
    wait.keep(type.getObjectType(), element.object);
}

bool ScriptContainer::mayChange() const {
    if (walk)
        raiseScriptException("A container cannot be changed while its elements are compared or copied");
    return !walk;
}

bool ScriptContainer::raising() {
    const asIScriptContext* context = asGetActiveContext();
    return context && context->GetState() == asEXECUTION_EXCEPTION;
}

bool ScriptContainer::checkIndex(uint64_t index, uint64_t limit) {
    if (index >= limit)
        raiseScriptException("Index out of bounds");
    return index < limit;
}

void ScriptContainer::sortSlots(const std::vector<void*>& slots, bool ascending) {
    if (!mayChange())
        return;
    const std::vector<uint32_t> order = Walk(*this).sortedOrder(slots, ascending);
    std::vector<Element> sorted;
    sorted.reserve(order.size());
    for (const uint32_t position : order)
        sorted.push_back(elementType().load(slots[position]));
    for (size_t i = 0; i < slots.size(); ++i)
        elementType().store(slots[i], sorted[i]);
}

asITypeInfo* ScriptContainer::resultTypeOf(const char* method) const {
    return type->GetEngine()->GetTypeInfoById(type->GetMethodByName(method)->GetReturnTypeId());
}

const ScriptContainer::Subtypes* ScriptContainer::subtypesOf(asITypeInfo& type) {
    if (const void* cached = type.GetUserData(SUBTYPES_USER_DATA))
        return static_cast<const Subtypes*>(cached);

    asIScriptEngine& engine = *type.GetEngine();
    const int secondId = type.GetSubTypeCount() > 1 ? type.GetSubTypeId(1) : asTYPEID_VOID;
    const Subtypes found{{engine, type.GetSubTypeId(0)}, {engine, secondId}};
    asAcquireExclusiveLock();
    if (!type.GetUserData(SUBTYPES_USER_DATA))
        type.SetUserData(new Subtypes(found), SUBTYPES_USER_DATA);
    asReleaseExclusiveLock();
    return static_cast<const Subtypes*>(type.GetUserData(SUBTYPES_USER_DATA));
}

bool ScriptContainer::announce() {
    if (raising()) {
        release();
        return false;
    }
    if (type->GetFlags() & asOBJ_GC)
        type->GetEngine()->NotifyGarbageCollectorOfNewObject(this, type);
    return true;
}

} // namespace Zorvik

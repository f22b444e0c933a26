/*
 * Implements a weak reference for scripts and registers it under two names. The subtype decides
 * how an object is watched: application types through engineRef, script classes through a shared
 * flag. The address in target is kept either way, and get hands it out only once the watcher shows
 * that the object still lives. Setting and assigning replace the address and its watcher together.
 */
#include "runtime/script/library/ScriptWeakRef.h"

#include "runtime/script/library/PortableClass.h"

namespace Zorvik {

namespace {

bool hasWeakRefFlag(const asITypeInfo& type) {
    for (asUINT i = 0; i < type.GetBehaviourCount(); ++i) {
        asEBehaviours behaviour{};
        if (type.GetBehaviourByIndex(i, &behaviour) && behaviour == asBEHAVE_GET_WEAKREF_FLAG)
            return true;
    }
    return false;
}

} // namespace

ScriptWeakRef::ScriptWeakRef(asITypeInfo& type, void* object) : refType(&type) {
    // The value keeps its own reference to the template instance, which set already reads and the
    // destructor gives back.
    type.AddRef();
    set(object);
}

ScriptWeakRef::~ScriptWeakRef() {
    setFlag(nullptr);
    refType->Release();
}

// Primitives, value types and handles are turned down without a message. Only a reference type
// that offers neither counting nor a weak reference flag gets the explanation too.
bool ScriptWeakRef::acceptSubtype(asITypeInfo* type, bool&) {
    const asITypeInfo* subtype = type->GetSubType();
    if (!subtype || !(subtype->GetFlags() & asOBJ_REF) || (type->GetSubTypeId() & asTYPEID_OBJHANDLE))
        return false;
    if (isCountedType(*subtype) || hasWeakRefFlag(*subtype))
        return true;
    type->GetEngine()->WriteMessage("weakref", 0, 0, asMSGTYPE_ERROR, "The subtype doesn't support weak references");
    return false;
}

Owned<void> ScriptWeakRef::get() const {
    // The strong reference that lock yields is detached rather than dropped, so it passes to the
    // caller.
    if (!weakRefFlag)
        return {engineRef.lock().detach() ? target : nullptr};
    // The lock spans both the check and the new reference. Otherwise another thread could let the
    // object die between the two.
    weakRefFlag->Lock();
    void* object = weakRefFlag->Get() ? nullptr : target;
    refType->GetEngine()->AddRefScriptObject(object, referencedType());
    weakRefFlag->Unlock();
    return {object};
}

// An object watched through engineRef has no flag and yields null here, so the cast is made only
// for objects watched by flag.
Owned<asIScriptObject> ScriptWeakRef::getAsRefObj() const {
    auto* object = static_cast<asIScriptObject*>(weakRefFlag ? get().object : nullptr);
    if (!object || object->GetObjectType()->Implements(refType->GetEngine()->GetTypeInfoByName("iRefObj")))
        return {object};
    // The call to get has counted a reference for the caller, which must be given back when null
    // is returned instead.
    object->Release();
    return {nullptr};
}

ScriptWeakRef& ScriptWeakRef::set(void* object) {
    const asITypeInfo* subtype = referencedType();
    target = object;
    // The choice rests on refType alone, so one value keeps to the same kind of watcher for life
    // and the other field stays null.
    if (refType->GetSubTypeId() & asTYPEID_APPOBJECT)
        engineRef = object ? toCountedObject(*subtype, object) : nullptr;
    else
        setFlag(refType->GetEngine()->GetWeakRefFlagOfScriptObject(object, subtype));
    return *this;
}

ScriptWeakRef& ScriptWeakRef::assign(const ScriptWeakRef& other) {
    // An equal address is no reason to skip this: a new object may live where this one's dead target was.
    target = other.target;
    engineRef = other.engineRef;
    setFlag(other.weakRefFlag);
    return *this;
}

// The new reference is taken before the old one goes, so setting the flag that is already held
// can't destroy it.
void ScriptWeakRef::setFlag(asILockableSharedBool* flag) {
    if (flag)
        flag->AddRef();
    if (weakRefFlag)
        weakRefFlag->Release();
    weakRefFlag = flag;
}

namespace {

// Builds the value in memory supplied by the script engine, so destruct only runs the destructor
// and frees no storage.
void construct(ScriptWeakRef& memory, asITypeInfo* type, void* object) {
    new (&memory) ScriptWeakRef(*type, object);
}

void constructEmpty(ScriptWeakRef& memory, asITypeInfo* type) {
    construct(memory, type, nullptr);
}

void destruct(ScriptWeakRef& reference) {
    reference.~ScriptWeakRef();
}

/// Declares one of the two types with what they have in common. `handle` is what it yields.
PortableClass<ScriptWeakRef> registerType(asIScriptEngine& engine, const std::string& name, const std::string& handle,
                                          CallConvention convention) {
    engine.RegisterObjectType((name + "<class T>").c_str(), sizeof(ScriptWeakRef),
                              asOBJ_VALUE | asOBJ_TEMPLATE | asOBJ_ASHANDLE | asOBJ_APP_CLASS_DAK);
    const std::string type = name + "<T>";
    PortableClass<ScriptWeakRef> reference(engine, type, convention);
    // Arrays and classes copy their values through this one, and silently skip a value that lacks it.
    if (convention == CallConvention::Native)
        reference.method<&ScriptWeakRef::assign>(type + " &opAssign(const " + type + " &in)");
    return reference.behaviour<&constructEmpty>(asBEHAVE_CONSTRUCT, "void f(int&in)")
        .behaviour<&construct>(asBEHAVE_CONSTRUCT, "void f(int&in, " + handle + "+)")
        .behaviour<&destruct>(asBEHAVE_DESTRUCT, "void f()")
        .templateCallback<&ScriptWeakRef::acceptSubtype>()
        .method<&ScriptWeakRef::get>(handle + " get() const")
        .method<&ScriptWeakRef::assign>(type + " &opHndlAssign(const " + type + " &in)")
        .method<&ScriptWeakRef::equals>("bool opEquals(const " + type + " &in) const")
        .method<&ScriptWeakRef::set>(type + " &opHndlAssign(" + handle + ")")
        .method<&ScriptWeakRef::equalsObject>("bool opEquals(const T@) const");
}

} // namespace

void registerScriptWeakRef(asIScriptEngine& engine, CallConvention convention) {
    PortableClass<ScriptWeakRef> weak = registerType(engine, "weakref", "T@", convention);
    weak.method<&ScriptWeakRef::get>("T@ opImplCast()");
    if (convention == CallConvention::Native)
        weak.method<&ScriptWeakRef::getAsRefObj>("iRefObj@ opImplCast() const")
            .method<&ScriptWeakRef::set>("weakref<T> &opAssign(T@)");

    // These declarations name weakref, which therefore has to be registered first.
    registerType(engine, "const_weakref", "const T@", convention)
        .method<&ScriptWeakRef::get>("const T@ opImplCast() const")
        .method<&ScriptWeakRef::assign>("const_weakref<T> &opHndlAssign(const weakref<T> &in)")
        .method<&ScriptWeakRef::equals>("bool opEquals(const weakref<T> &in) const");
}

} // namespace Zorvik

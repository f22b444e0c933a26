/*
 * Reduces a script callback to a function and object pair that can be called or compared, and
 * clears the pair when its target dies. Delegates on functions and script objects join a list that
 * the library's cleanup callbacks empty, so those callbacks must be installed before such a target
 * dies. Delegates on counted engine objects stay out of the lists and rely on a weak pointer.
 */
#include "runtime/script/ASDelegate.h"

#include "runtime/script/ASEngine.h"
#include "runtime/script/ScriptClass.h"

namespace Zorvik {

namespace {

constexpr uint32_t SCRIPT_DELEGATE_KIND = 1;

} // namespace

ASDelegate::ASDelegate(asIScriptFunction& callback)
    : Delegate(SCRIPT_DELEGATE_KIND), host(ASEngine::of(*callback.GetEngine())), function(&callback) {
    if (callback.GetFuncType() != asFUNC_DELEGATE) {
        link();
        return;
    }
    // The method itself replaces the callback object, so two callbacks made from the same object
    // and method compare equal.
    function = callback.GetDelegateFunction();
    bindTo(callback.GetDelegateObject(), *callback.GetDelegateObjectType());
}

ASDelegate::~ASDelegate() {
    invalidate();
}

void ASDelegate::bindTo(void* boundObject, asITypeInfo& type) {
    if (type.GetFlags() & asOBJ_SCRIPT_OBJECT) {
        object = boundObject;
        // The flag is counted separately from the object, so it can still be read after the object
        // has died.
        objectIsDead = static_cast<asIScriptObject*>(object)->GetWeakRefFlag();
        objectIsDead->AddRef();
        link();
    } else if (zRefBase* counted = toCountedObject(type, boundObject)) {
        object = boundObject;
        target = WeakPtr<zRefBase>(counted);
    } else {
        function = nullptr;
        raiseScriptException("A callback can't be bound to an object of this type");
    }
}

bool ASDelegate::invoke(const Argument* arguments, uint32_t count) {
    ASEngine* const engine = host.get();
    if (!function || !engine)
        return false;
    // The context holds a script object for the length of the call, but not an engine object.
    if (!object || objectIsDead)
        return !(objectIsDead && objectIsDead->Get()) && engine->executeFunction(function, object, arguments, count);
    // Holds the engine object until the call returns, even if the script drops its last other
    // reference.
    const SharedPtr<zRefBase> held = target.lock();
    return held && engine->executeFunction(function, object, arguments, count);
}

bool ASDelegate::equals(const Delegate& other) const {
    if (other.getKind() != getKind())
        return false;
    const auto& delegate = static_cast<const ASDelegate&>(other);
    return object == delegate.object && function == delegate.function;
}

void ASDelegate::invalidate() {
    // Must come before the fields are cleared, because the list head is found through them.
    // Delegates on engine objects were never linked.
    if (function && (!object || objectIsDead))
        unlink();
    if (objectIsDead)
        objectIsDead->Release();
    objectIsDead = nullptr;
    target.reset();
    object = nullptr;
    function = nullptr;
}

ASDelegate* ASDelegate::firstOfTarget() const {
    return static_cast<ASDelegate*>(object ? static_cast<asIScriptObject*>(object)->GetUserData()
                                           : function->GetUserData());
}

void ASDelegate::setFirstOfTarget(ASDelegate* first) const {
    if (object)
        static_cast<asIScriptObject*>(object)->SetUserData(first);
    else
        function->SetUserData(first);
}

void ASDelegate::link() {
    next = firstOfTarget();
    if (next)
        next->previous = this;
    setFirstOfTarget(this);
}

void ASDelegate::unlink() {
    if (next)
        next->previous = previous;
    if (previous)
        previous->next = next;
    else
        setFirstOfTarget(next);
    previous = next = nullptr;
}

template <class Owner>
void ASDelegate::invalidateAllOf(Owner* owner) {
    // Reads the head again each time, since invalidating it clears its links. With A then B, A's
    // removal makes B the head, and B's leaves null, which ends the loop.
    while (auto* first = static_cast<ASDelegate*>(owner->GetUserData()))
        first->invalidate();
}

void ASDelegate::installCleanupCallbacks(asIScriptEngine& engine) {
    engine.SetFunctionUserDataCleanupCallback(&invalidateAllOf<asIScriptFunction>);
    engine.SetScriptObjectUserDataCleanupCallback(&invalidateAllOf<asIScriptObject>);
}

} // namespace Zorvik

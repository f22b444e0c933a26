#pragma once

#include "core/Delegate.h"
#include "runtime/script/AngelScript.h"

namespace Zorvik {

class ASEngine;

/// Calls a script callback: a function, or a method bound to an object. It keeps neither alive, so a listener's death
/// ends its subscriptions. Script thread only, but it may outlive the script engine.
class ASDelegate : public Delegate {
public:
    /// Borrows `callback`. A method of an object whose death can't be observed, such as an array, raises a script
    /// exception and gives a delegate that is never called.
    explicit ASDelegate(asIScriptFunction& callback);
    ASDelegate(const ASDelegate&) = delete;
    ASDelegate& operator=(const ASDelegate&) = delete;
    ~ASDelegate() override;

    /// False when the target is gone or the call didn't run to its end.
    bool invoke(const Argument* arguments, uint32_t count) override;
    [[nodiscard]] bool equals(const Delegate& other) const override;

    /// Has `engine` tell delegates when their targets are destroyed.
    static void installCleanupCallbacks(asIScriptEngine& engine);

private:
    void bindTo(void* boundObject, asITypeInfo& type);
    void invalidate();

    [[nodiscard]] ASDelegate* firstOfTarget() const;
    void setFirstOfTarget(ASDelegate* first) const;
    void link();
    void unlink();
    template <class Owner>
    static void invalidateAllOf(Owner* owner);

    WeakPtr<ASEngine> host;
    /// Null once the target is gone.
    asIScriptFunction* function = nullptr;
    void* object = nullptr;
    /// For an object of a script class: set from the moment its destructor starts. An engine object is in `target`.
    asILockableSharedBool* objectIsDead = nullptr;

    /// The delegates of one script object, or else of one function, form a list that starts in its user data.
    ASDelegate* previous = nullptr;
    ASDelegate* next = nullptr;
};

} // namespace Zorvik

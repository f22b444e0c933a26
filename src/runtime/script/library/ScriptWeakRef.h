#pragma once

#include "core/SharedPtr.h"
#include "runtime/script/AngelScript.h"
#include "runtime/script/NativeSignature.h"

namespace Zorvik {

/// The value behind `weakref<T>` and `const_weakref<T>`. It watches an engine object through its control block, and an
/// object of a script class through the flag that the script engine sets when it dies.
class ScriptWeakRef {
public:
    /// `type` is the template instance. The object may be null.
    ScriptWeakRef(asITypeInfo& type, void* object);
    ScriptWeakRef(const ScriptWeakRef&) = delete;
    ScriptWeakRef& operator=(const ScriptWeakRef&) = delete;
    ~ScriptWeakRef();

    /// The template callback: accepts the types whose objects can be watched.
    static bool acceptSubtype(asITypeInfo* type, bool& dontGarbageCollect);

    [[nodiscard]] asITypeInfo* referencedType() const { return refType->GetSubType(); }

    /// The object with a new reference, or null when it is gone.
    [[nodiscard]] Owned<void> get() const;
    /// As `get`, but null too when the object's class doesn't implement `iRefObj`.
    [[nodiscard]] Owned<asIScriptObject> getAsRefObj() const;

    ScriptWeakRef& set(void* object);
    /// The other refers to the same subtype, as the script compiler has made sure.
    ScriptWeakRef& assign(const ScriptWeakRef& other);

    /// Both go by the address alone, which an expired reference keeps.
    [[nodiscard]] bool equals(const ScriptWeakRef& other) const { return target == other.target; }
    [[nodiscard]] bool equalsObject(const void* object) const { return target == object; }

private:
    void setFlag(asILockableSharedBool* flag);

    void* target = nullptr;
    asITypeInfo* refType;
    asILockableSharedBool* weakRefFlag = nullptr;
    WeakPtr<zRefBase> engineRef;
};

} // namespace Zorvik

#pragma once

#include "runtime/script/AngelScript.h"

namespace Zorvik {

/// Holds a reference to an object of a script class while script code runs with it, since that code can drop every
/// other one: by emptying the container that holds the object, or by pointing its handle elsewhere. Objects of the
/// engine's types are left as they are: only native code works on them, and some of them can't be counted.
class KeepAlive {
public:
    KeepAlive(asITypeInfo* type, void* object)
        : type(type && object && (type->GetFlags() & asOBJ_SCRIPT_OBJECT) ? type : nullptr), object(object) {
        if (this->type)
            this->type->GetEngine()->AddRefScriptObject(object, this->type);
    }
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;
    ~KeepAlive() {
        if (type)
            type->GetEngine()->ReleaseScriptObject(object, type);
    }

private:
    asITypeInfo* type;
    void* object;
};

/// Where the script code that a container lent a reference to stood in the calls of its context. The code is done with
/// the reference once the container is used no deeper in those calls, or from another context.
struct LoanDepth {
    /// Where the running script stands. Without one, the loan ends at once.
    static LoanDepth here() {
        const asIScriptContext* context = asGetActiveContext();
        return {context, context ? context->GetCallstackSize() : 0};
    }

    [[nodiscard]] bool ended() const {
        const asIScriptContext* active = asGetActiveContext();
        return !context || active != context || active->GetCallstackSize() <= depth;
    }

    const asIScriptContext* context = nullptr;
    asUINT depth = 0;
};

} // namespace Zorvik

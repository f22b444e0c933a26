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

} // namespace Zorvik

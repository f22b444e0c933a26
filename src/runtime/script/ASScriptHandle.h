#pragma once

#include "core/zRefBase.h"

namespace AngelScript {
class asIScriptObject;
}

namespace Zorvik {

/// Lets an engine object keep a script object alive, as its user reference. Script thread only.
///
/// The garbage collector can't see this reference, so a script object that points back at its owner lives until one
/// of the two links is cut. The script host lets go of all of them when it shuts down.
class ASScriptHandle : public zRefBase {
public:
    /// Takes a reference of its own. `object` may be null.
    explicit ASScriptHandle(AngelScript::asIScriptObject* object);
    ASScriptHandle(const ASScriptHandle&) = delete;
    ASScriptHandle& operator=(const ASScriptHandle&) = delete;
    ~ASScriptHandle() override;

    [[nodiscard]] AngelScript::asIScriptObject* get() const { return object; }

    /// The script object's destructor may destroy this handle.
    void reset();

private:
    AngelScript::asIScriptObject* object;
};

} // namespace Zorvik

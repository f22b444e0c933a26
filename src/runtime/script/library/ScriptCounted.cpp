/*
 * Settles waiting loans under a temporary reference: a count of one afterwards means that every
 * other reference has gone.
 */
#include "runtime/script/library/ScriptCounted.h"

#include "runtime/script/ScriptClass.h"

namespace Zorvik {

bool ScriptCounted::settleHeld() const {
    addRef();
    Lending::settle();
    const bool dropped = getRefCount() == 1;
    if (dropped)
        raiseScriptException("The container was dropped while it was indexed");
    release();
    return !dropped;
}

} // namespace Zorvik

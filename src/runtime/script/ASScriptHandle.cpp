/*
 * Registers a counted script object with its host while held, so that the host can release it.
 */
#include "runtime/script/ASScriptHandle.h"

#include "runtime/script/ASEngine.h"

#include <utility>

namespace Zorvik {

ASScriptHandle::ASScriptHandle(asIScriptObject* object) : object(object) {
    if (!object)
        return;
    object->AddRef();
    ASEngine::of(*object->GetEngine())->scriptHandles.insert(this);
}

ASScriptHandle::~ASScriptHandle() {
    reset();
}

void ASScriptHandle::reset() {
    if (!object)
        return;
    ASEngine::of(*object->GetEngine())->scriptHandles.erase(this);
    // The field is nulled first, and nothing touches this handle after the release.
    std::exchange(object, nullptr)->Release();
}

} // namespace Zorvik

#pragma once

#include "runtime/script/AngelScript.h"

namespace Zorvik {

/// Tells `engine`, which must belong to an `ASEngine`, of everything that scripts can use. A declaration that it
/// refuses is reported through its message callback, and then no script builds.
void registerEngineAPI(asIScriptEngine& engine);

} // namespace Zorvik

#pragma once

#include "runtime/script/AngelScript.h"

namespace Zorvik {

/// `Control`, `ScriptEngine`, `Timer` and their events.
void registerControlAPI(asIScriptEngine& engine);
void registerArgumentAPI(asIScriptEngine& engine);

} // namespace Zorvik

#pragma once

#include "runtime/script/AngelScript.h"

namespace Zorvik {

/// The keyboard, mouse and game controller types. `Window` must have been declared.
void declareInputTypes(asIScriptEngine& engine);
void registerInputAPI(asIScriptEngine& engine);

} // namespace Zorvik

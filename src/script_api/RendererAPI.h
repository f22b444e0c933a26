#pragma once

#include "runtime/script/AngelScript.h"

namespace Zorvik {

/// Renderers, windows and displays.
void declareRendererTypes(asIScriptEngine& engine);
void registerRendererAPI(asIScriptEngine& engine);

} // namespace Zorvik

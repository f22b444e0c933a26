#pragma once

#include "runtime/script/AngelScript.h"

namespace Zorvik {

void declareRenderTypes(asIScriptEngine& engine);
void registerRenderAPI(asIScriptEngine& engine);

} // namespace Zorvik

#pragma once

#include "runtime/script/AngelScript.h"

namespace Zorvik {

void declareMathTypes(asIScriptEngine& engine);
void registerMathAPI(asIScriptEngine& engine);

} // namespace Zorvik

/*
 * Declares String and the typedefs first, then registers their members.
 */
#pragma once

#include "runtime/script/AngelScript.h"

namespace Zorvik {

void declareStringAndTypedefs(asIScriptEngine& engine);
void registerStringAPI(asIScriptEngine& engine);

} // namespace Zorvik

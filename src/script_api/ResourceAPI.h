/*
 * Declares the resource types first, then registers their members.
 */
#pragma once

#include "runtime/script/AngelScript.h"

namespace Zorvik {

void declareResourceTypes(asIScriptEngine& engine);
void registerResourceAPI(asIScriptEngine& engine);

} // namespace Zorvik

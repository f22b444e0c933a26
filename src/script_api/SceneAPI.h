/*
 * Declares the scene types first, then registers their members.
 */
#pragma once

#include "runtime/script/AngelScript.h"

namespace Zorvik {

void declareSceneTypes(asIScriptEngine& engine);
void registerSceneAPI(asIScriptEngine& engine);

} // namespace Zorvik

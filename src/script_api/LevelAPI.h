/*
 * Splits level scripting into declaring the types first and registering their members afterwards.
 */
#pragma once

#include "runtime/script/AngelScript.h"

namespace Zorvik {

void declareLevelTypes(asIScriptEngine& engine);
void registerLevelAPI(asIScriptEngine& engine);
void registerObjectFactoryAPI(asIScriptEngine& engine);

} // namespace Zorvik

#pragma once

#include "runtime/script/AngelScript.h"

namespace Zorvik {

void declarePhysicsTypes(asIScriptEngine& engine);
void registerPhysicsAPI(asIScriptEngine& engine);

} // namespace Zorvik

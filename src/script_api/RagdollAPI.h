#pragma once

#include "runtime/script/AngelScript.h"

namespace Zorvik {

void declareRagdollTypes(asIScriptEngine& engine);
void registerRagdollAPI(asIScriptEngine& engine);

} // namespace Zorvik

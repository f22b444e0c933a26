#pragma once

#include "runtime/script/AngelScript.h"

namespace Zorvik {

void declareJointTypes(asIScriptEngine& engine);

/// The members of the joints and their motors, and the factories that `World` has for them.
void registerJointAPI(asIScriptEngine& engine);

} // namespace Zorvik

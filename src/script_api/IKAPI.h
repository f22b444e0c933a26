#pragma once

#include "runtime/script/AngelScript.h"

namespace Zorvik {

/// The joints and solvers of inverse kinematics.
void declareIKTypes(asIScriptEngine& engine);
void registerIKAPI(asIScriptEngine& engine);

} // namespace Zorvik

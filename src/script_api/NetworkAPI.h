#pragma once

#include "runtime/script/AngelScript.h"

namespace Zorvik {

void declareNetworkTypes(asIScriptEngine& engine);
void registerNetworkAPI(asIScriptEngine& engine);

} // namespace Zorvik

/*
 * Splits declaring the GUI types from adding their members.
 */
#pragma once

#include "runtime/script/AngelScript.h"

namespace Zorvik {

void declareGuiTypes(asIScriptEngine& engine);
void registerGuiAPI(asIScriptEngine& engine);

} // namespace Zorvik

/*
 * Declares the sound types first, then registers their members.
 */
#pragma once

#include "runtime/script/AngelScript.h"

namespace Zorvik {

void declareSoundTypes(asIScriptEngine& engine);
void registerSoundAPI(asIScriptEngine& engine);

} // namespace Zorvik

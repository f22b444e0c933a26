#pragma once

#include "runtime/script/AngelScript.h"

namespace Zorvik {

/// Animations, animators, skeletons and emitters. The callbacks name `Entity`, which has to be declared first.
void declareAnimationTypes(asIScriptEngine& engine);
void registerAnimationAPI(asIScriptEngine& engine);

} // namespace Zorvik

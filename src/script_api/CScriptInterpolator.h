#pragma once

#include "runtime/script/AngelScript.h"

namespace Zorvik {

/// `Interpolator<T>` blends floats, doubles, `Vector3`s or `Quaternion`s along Bézier curves.
void declareInterpolator(asIScriptEngine& engine);
void registerInterpolator(asIScriptEngine& engine);

} // namespace Zorvik

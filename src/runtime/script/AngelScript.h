#pragma once

#include <angelscript.h>

namespace Zorvik {

// Every name of the library has a prefix of its own, and its macros expect to find them unqualified.
using namespace AngelScript;

} // namespace Zorvik

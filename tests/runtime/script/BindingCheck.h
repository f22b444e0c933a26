#pragma once

#include "runtime/script/AngelScript.h"

#include <string>
#include <vector>

namespace Zorvik::Test {

/// Holds every registered function and property against the C++ it is bound to. Gives one line for each that differs,
/// and for each native function that was registered past the binding helper and so can't be checked.
[[nodiscard]] std::vector<std::string> findBindingMismatches(asIScriptEngine& engine);

} // namespace Zorvik::Test

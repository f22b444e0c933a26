#pragma once

#include "support/ScriptProcess.h"

#include <string>
#include <vector>

namespace Zorvik::Test {

/// Follows a test written in AngelScript to its end, or to its first failure. Returns what went wrong, or nothing.
/// tests/scripts/include/Test.as is the script's side of this.
[[nodiscard]] std::string judgeScriptTest(ScriptProcess& process);

/// Whether a line of the console is a warning or an error.
[[nodiscard]] bool isComplaint(std::string_view line);

} // namespace Zorvik::Test

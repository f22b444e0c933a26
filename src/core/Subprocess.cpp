#include "core/Subprocess.h"

#include <cstdlib>

namespace Zorvik {

bool isSubprocess() {
    // A program that doesn't define the flag has none.
    const bool* const programFlag = &IS_SUBPROCESS_PROGRAM;
    return (programFlag && *programFlag) || std::getenv(SUBPROCESS_VARIABLE) != nullptr;
}

} // namespace Zorvik

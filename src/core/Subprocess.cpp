#include "core/Subprocess.h"

#include <cstdlib>

namespace Zorvik {

bool isSubprocess() {
    // A program that doesn't define the flag has none.
    const bool* const programFlag = &IS_SUBPROCESS_PROGRAM;
    if (programFlag && *programFlag)
        return true;
    const char* const job = std::getenv(SUBPROCESS_VARIABLE);
    return job && job == IMPORT_JOB;
}

} // namespace Zorvik

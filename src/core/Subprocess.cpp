#include "core/Subprocess.h"

#include <cstdlib>

namespace Zorvik {

bool isSubprocess() {
    return std::getenv(SUBPROCESS_VARIABLE) != nullptr;
}

} // namespace Zorvik

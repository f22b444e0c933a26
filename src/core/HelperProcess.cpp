#include "core/HelperProcess.h"

#include <cstdlib>

namespace Zorvik {

bool isHelperProcess() {
    return std::getenv(HELPER_PROCESS_VARIABLE) != nullptr;
}

} // namespace Zorvik

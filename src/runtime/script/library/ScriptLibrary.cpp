/*
 * Searches the engine's option string for the word reported when native calls are unavailable.
 */
#include "runtime/script/library/ScriptLibrary.h"

#include <cstring>

namespace Zorvik {

CallConvention defaultCallConvention() {
    return std::strstr(asGetLibraryOptions(), "AS_MAX_PORTABILITY") ? CallConvention::Generic : CallConvention::Native;
}

} // namespace Zorvik

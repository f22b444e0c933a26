/*
 * Holds the containers' failure paths: three log an error and return, while the last ends the
 * program.
 */
#include "core/Array.h"

#include "core/Log.h"

#include <cstdlib>

namespace Zorvik::Detail {

void reportArrayIndex() {
    logError("Array index out of range!");
}

void reportMapIndex() {
    logError("Map index out of range!");
}

void reportArrayOutOfMemory() {
    logError("Array::setCapacity: Out of Memory!");
}

void stopWithoutElement() {
    std::abort();
}

} // namespace Zorvik::Detail

/*
 * Logs the zero-length warning here, so the header needs no log include.
 */
#include "core/math/Vector4.h"

#include "core/Log.h"

namespace Zorvik {

void Vector4::warnZeroLength() {
    logWarning("Vector4:normalize: Vector has length 0!");
}

} // namespace Zorvik

/*
 * Formats the vector as text, with x before y.
 */
#include "core/math/Vector2.h"

#include "core/String.h"

namespace Zorvik {

String Vector2::toString() const {
    return "{ X: " + String(x) + " Y: " + String(y) + "}";
}

} // namespace Zorvik

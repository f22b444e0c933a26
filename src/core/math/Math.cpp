/*
 * Turns a dot product into an angle through the arc cosine.
 */
#include "core/math/Math.h"

#include <algorithm>
#include <cmath>

namespace Zorvik {

float angleBetween(float dot, float length2A, float length2B) {
    const float lengths = std::sqrt(length2A * length2B);
    if (lengths < EPSILON)
        return 0.0f;
    // Rounding can carry the quotient past 1, where acos gives NaN.
    return std::acos(std::clamp(dot / lengths, -1.0f, 1.0f));
}

} // namespace Zorvik

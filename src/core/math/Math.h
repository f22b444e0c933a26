#pragma once

#include <limits>

// The world is right-handed: +X is right, +Y is forward and +Z is up. Angles are in radians.

namespace Zorvik {

inline constexpr float MAX_ZFLOAT = std::numeric_limits<float>::max();
/// The smallest positive normal float, not the most negative one.
inline constexpr float MIN_ZFLOAT = std::numeric_limits<float>::min();
inline constexpr float INF_ZFLOAT = std::numeric_limits<float>::infinity();
inline constexpr float EPSILON = std::numeric_limits<float>::epsilon();
inline constexpr float PI = 3.14159274f;
inline constexpr float TAU = 2.0f * PI;

/// The tolerance is absolute, so above 1 only equal values pass.
[[nodiscard]] constexpr bool nearlyEqual(float a, float b) {
    return a - b < EPSILON && b - a < EPSILON;
}

[[nodiscard]] constexpr float toRadians(float degrees) {
    return degrees * (PI / 180.0f);
}

[[nodiscard]] constexpr float toDegrees(float radians) {
    return radians * (180.0f / PI);
}

/// The angle between two vectors of any dimension, from their dot product and squared lengths. 0 if either is zero.
[[nodiscard]] float angleBetween(float dot, float length2A, float length2B);

} // namespace Zorvik

#pragma once

#include "core/math/Quaternion.h"

/// Bézier curves of degree 1 to 3 through numbers, vectors and rotations. `t` is not clamped.
namespace Zorvik {

template <class T>
[[nodiscard]] T bezier(float t, const T& a, const T& b) {
    return (1.0f - t) * a + t * b;
}

template <class T>
[[nodiscard]] T bezier(float t, const T& a, const T& b, const T& c) {
    const float s = 1.0f - t;
    return s * s * a + (t + t) * s * b + t * t * c;
}

template <class T>
[[nodiscard]] T bezier(float t, const T& a, const T& b, const T& c, const T& d) {
    const float s = 1.0f - t;
    return s * s * s * a + t * 3.0f * (s * s) * b + t * t * 3.0f * s * c + t * t * t * d;
}

[[nodiscard]] inline Quaternion bezier(float t, const Quaternion& a, const Quaternion& b) {
    return a.slerp(b, t);
}

[[nodiscard]] inline Quaternion bezier(float t, const Quaternion& a, const Quaternion& b, const Quaternion& c) {
    return a.slerp(b, t).slerp(b.slerp(c, t), t);
}

/// The spherical quadrangle form: the arc between the ends is pulled towards the arc between the controls.
[[nodiscard]] inline Quaternion bezier(float t, const Quaternion& a, const Quaternion& b, const Quaternion& c,
                                       const Quaternion& d) {
    return a.slerp(d, t).slerp(b.slerp(c, t), 2.0f * t * (1.0f - t));
}

} // namespace Zorvik

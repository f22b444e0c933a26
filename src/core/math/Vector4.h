/*
 * Four floats with basic arithmetic, a dot product and the measures built on it, and an in-place
 * normalize that never divides by a length near zero. It converts from a Vector3 plus w and back
 * through xyz.
 */
#pragma once

#include "core/math/Vector3.h"

namespace Zorvik {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    /// A template, so that integer literals choose the float form.
    template <std::same_as<double> Double>
    constexpr Vector4(Double x, Double y, Double z, Double w) : Vector4(float(x), float(y), float(z), float(w)) {}
    constexpr Vector4(const Vector3& v, float w) : x(v.x), y(v.y), z(v.z), w(w) {}

    // Drops w without dividing by it, so a homogeneous point needs that division separately.
    [[nodiscard]] constexpr Vector3 xyz() const { return {x, y, z}; }

    [[nodiscard]] constexpr float dot(const Vector4& b) const { return x * b.x + y * b.y + z * b.z + w * b.w; }
    [[nodiscard]] constexpr float length2() const { return dot(*this); }
    [[nodiscard]] float length() const { return std::sqrt(length2()); }
    [[nodiscard]] float angle(const Vector4& b) const { return angleBetween(dot(b), length2(), b.length2()); }

    /// A vector whose squared length is below EPSILON logs a warning and gets x = 1.
    void normalize() {
        // A squared length already close to 1 changes nothing below, which saves the root and
        // keeps repeated calls from altering the components.
        const float squared = length2();
        if (squared < EPSILON) {
            warnZeroLength();
            // Only x is set. The others keep their tiny values, so a vector of zeros becomes
            // exactly (1, 0, 0, 0).
            x = 1.0f;
        } else if (!nearlyEqual(squared, 1.0f)) {
            *this /= std::sqrt(squared);
        }
    }

    constexpr Vector4 operator+(const Vector4& b) const { return {x + b.x, y + b.y, z + b.z, w + b.w}; }
    constexpr Vector4 operator-(const Vector4& b) const { return {x - b.x, y - b.y, z - b.z, w - b.w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr Vector4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
    constexpr Vector4& operator/=(float s) { return *this = *this / s; }
    friend constexpr Vector4 operator*(float s, const Vector4& v) { return v * s; }

    /// Exact, unlike the comparison of the smaller vectors.
    constexpr bool operator==(const Vector4& b) const = default;

private:
    // The cold attribute lets the compiler treat the branch that calls this as unlikely.
    [[gnu::cold]] static void warnZeroLength();
};

} // namespace Zorvik

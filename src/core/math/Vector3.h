#pragma once

#include "core/math/Math.h"

#include <cmath>
#include <concepts>
#include <cstdint>

namespace Zorvik {

class String;
struct Quaternion;

/// Arithmetic is per component, and a float operand applies to each.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    static const Vector3 ZERO, ONE, UNIT_X, UNIT_Y, UNIT_Z;

    constexpr Vector3() = default;
    constexpr Vector3(float x, float y, float z) : x(x), y(y), z(z) {}
    /// A template, so that integer literals choose the float form.
    template <std::same_as<double> Double>
    constexpr Vector3(Double x, Double y, Double z) : Vector3(float(x), float(y), float(z)) {}

    constexpr float& operator[](uint32_t axis) { return axis == 0 ? x : axis == 1 ? y : z; }
    constexpr float operator[](uint32_t axis) const { return axis == 0 ? x : axis == 1 ? y : z; }

    [[nodiscard]] constexpr float dot(const Vector3& b) const { return x * b.x + y * b.y + z * b.z; }
    [[nodiscard]] constexpr Vector3 cross(const Vector3& b) const {
        return {y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x};
    }
    [[nodiscard]] constexpr float length2() const { return dot(*this); }
    [[nodiscard]] float length() const { return std::sqrt(length2()); }
    [[nodiscard]] constexpr float distance2(const Vector3& b) const { return (b - *this).length2(); }
    [[nodiscard]] float distance(const Vector3& b) const { return std::sqrt(distance2(b)); }
    [[nodiscard]] float angle(const Vector3& b) const { return angleBetween(dot(b), length2(), b.length2()); }
    /// Tests the squared length against EPSILON, so anything shorter than about 0.00035 is zero.
    [[nodiscard]] constexpr bool isZero() const { return length2() < EPSILON; }

    /// A vector that `isZero` logs a warning and gets x = 1.
    void normalize();
    /// Unlike `normalize`, scales even a tiny vector up. Only length 0 logs a warning, and yields +Y.
    [[nodiscard]] Vector3 normalized() const;

    /// The shortest arc between two unit vectors. For exact opposites it is a half turn about X, even if they lie
    /// along X, with a warning; joint frames rely on that.
    [[nodiscard]] Quaternion rotationTo(const Vector3& b) const;

    /// Lowers, in place, each component that is larger than `b`'s.
    constexpr void min(const Vector3& b) { *this = {b.x < x ? b.x : x, b.y < y ? b.y : y, b.z < z ? b.z : z}; }
    /// Raises, in place, each component that is smaller than `b`'s.
    constexpr void max(const Vector3& b) { *this = {b.x > x ? b.x : x, b.y > y ? b.y : y, b.z > z ? b.z : z}; }
    [[nodiscard]] constexpr float max() const {
        const float rest = y > z ? y : z;
        return x > rest ? x : rest;
    }
    [[nodiscard]] constexpr float avg() const { return (x + y + z) * (1.0f / 3.0f); }
    [[nodiscard]] Vector3 abs() const { return {std::abs(x), std::abs(y), std::abs(z)}; }

    [[nodiscard]] String toString() const;

    constexpr Vector3 operator+(const Vector3& b) const { return {x + b.x, y + b.y, z + b.z}; }
    constexpr Vector3 operator-(const Vector3& b) const { return {x - b.x, y - b.y, z - b.z}; }
    constexpr Vector3 operator*(const Vector3& b) const { return {x * b.x, y * b.y, z * b.z}; }
    constexpr Vector3 operator/(const Vector3& b) const { return {x / b.x, y / b.y, z / b.z}; }
    constexpr Vector3 operator+(float s) const { return {x + s, y + s, z + s}; }
    constexpr Vector3 operator-(float s) const { return {x - s, y - s, z - s}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    friend constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }

    constexpr Vector3& operator+=(const Vector3& b) { return *this = *this + b; }
    constexpr Vector3& operator-=(const Vector3& b) { return *this = *this - b; }
    constexpr Vector3& operator*=(const Vector3& b) { return *this = *this * b; }
    constexpr Vector3& operator/=(const Vector3& b) { return *this = *this / b; }
    constexpr Vector3& operator+=(float s) { return *this = *this + s; }
    constexpr Vector3& operator-=(float s) { return *this = *this - s; }
    constexpr Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr Vector3& operator/=(float s) { return *this = *this / s; }

    /// Within EPSILON in each component.
    constexpr bool operator==(const Vector3& b) const {
        return nearlyEqual(x, b.x) && nearlyEqual(y, b.y) && nearlyEqual(z, b.z);
    }

private:
    [[gnu::cold]] static void warnZeroLength(const char* message);
};

inline constexpr Vector3 Vector3::ZERO{0, 0, 0};
inline constexpr Vector3 Vector3::ONE{1, 1, 1};
inline constexpr Vector3 Vector3::UNIT_X{1, 0, 0};
inline constexpr Vector3 Vector3::UNIT_Y{0, 1, 0};
inline constexpr Vector3 Vector3::UNIT_Z{0, 0, 1};

inline void Vector3::normalize() {
    if (isZero()) {
        warnZeroLength("Vector3:normalize: Vector has length 0!");
        x = 1.0f;
        return;
    }
    *this = normalized();
}

inline Vector3 Vector3::normalized() const {
    const float squared = length2();
    if (squared == 0.0f) {
        warnZeroLength("Vector3:normalized: Vector has length 0!");
        return UNIT_Y;
    }
    return nearlyEqual(squared, 1.0f) ? *this : *this / std::sqrt(squared);
}

} // namespace Zorvik

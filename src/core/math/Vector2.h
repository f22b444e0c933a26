/*
 * Two floats with the arithmetic, measures and tolerant comparison for plane vectors. The measures
 * rest on dot: length2 is the dot of a vector with itself, and length, distance and angle build on
 * that. Each compound operator calls its binary counterpart and assigns the whole result, so a
 * change to the binary one reaches both. The squared measures are constexpr, while those that take
 * a root are not.
 */
#pragma once

#include "core/math/Vector3.h"

namespace Zorvik {

/// Arithmetic is per component, and a float operand applies to each.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}
    /// A template, so that integer literals choose the float form.
    template <std::same_as<double> Double>
    constexpr Vector2(Double x, Double y) : Vector2(float(x), float(y)) {}
    // Drops z. It is explicit, so a Vector3 never loses its third component through a silent
    // conversion.
    constexpr explicit Vector2(const Vector3& v) : x(v.x), y(v.y) {}

    [[nodiscard]] constexpr float dot(const Vector2& b) const { return x * b.x + y * b.y; }
    [[nodiscard]] constexpr float length2() const { return dot(*this); }
    [[nodiscard]] float length() const { return std::sqrt(length2()); }
    // Compare this with a squared limit to save the root: (0, 0) and (3, 4) give 25, where
    // distance gives 5.
    [[nodiscard]] constexpr float distance2(const Vector2& b) const { return (b - *this).length2(); }
    [[nodiscard]] float distance(const Vector2& b) const { return std::sqrt(distance2(b)); }
    [[nodiscard]] float angle(const Vector2& b) const { return angleBetween(dot(b), length2(), b.length2()); }

    /// A vector shorter than EPSILON stays as it is, without a warning.
    void normalize() { *this = normalized(); }
    // Turns (3, 4) into (0.6, 0.8). The threshold applies to the length itself, whereas the larger
    // vectors hold their squared length against EPSILON.
    [[nodiscard]] Vector2 normalized() const {
        const float magnitude = length();
        return magnitude < EPSILON ? *this : *this / magnitude;
    }

    /// Lowers, in place, each component that is larger than `b`'s.
    constexpr void min(const Vector2& b) { *this = {b.x < x ? b.x : x, b.y < y ? b.y : y}; }
    /// Raises, in place, each component that is smaller than `b`'s.
    constexpr void max(const Vector2& b) { *this = {b.x > x ? b.x : x, b.y > y ? b.y : y}; }
    // Compares signed values, so (-5, 2) gives 2 and not 5.
    [[nodiscard]] constexpr float max() const { return x > y ? x : y; }
    [[nodiscard]] constexpr float avg() const { return (x + y) * 0.5f; }

    [[nodiscard]] String toString() const;

    constexpr Vector2 operator+(const Vector2& b) const { return {x + b.x, y + b.y}; }
    constexpr Vector2 operator-(const Vector2& b) const { return {x - b.x, y - b.y}; }
    constexpr Vector2 operator*(const Vector2& b) const { return {x * b.x, y * b.y}; }
    constexpr Vector2 operator/(const Vector2& b) const { return {x / b.x, y / b.y}; }
    constexpr Vector2 operator+(float s) const { return {x + s, y + s}; }
    constexpr Vector2 operator-(float s) const { return {x - s, y - s}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // Does not test s for zero, which is why normalized checks the length before it divides.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    friend constexpr Vector2 operator*(float s, const Vector2& v) { return v * s; }

    // The right side is complete before the assignment, so even v += v or v /= v reads the old
    // components throughout.
    constexpr Vector2& operator+=(const Vector2& b) { return *this = *this + b; }
    constexpr Vector2& operator-=(const Vector2& b) { return *this = *this - b; }
    constexpr Vector2& operator*=(const Vector2& b) { return *this = *this * b; }
    constexpr Vector2& operator/=(const Vector2& b) { return *this = *this / b; }
    constexpr Vector2& operator+=(float s) { return *this = *this + s; }
    constexpr Vector2& operator-=(float s) { return *this = *this - s; }
    constexpr Vector2& operator*=(float s) { return *this = *this * s; }
    constexpr Vector2& operator/=(float s) { return *this = *this / s; }

    /// Within EPSILON in each component.
    constexpr bool operator==(const Vector2& b) const { return nearlyEqual(x, b.x) && nearlyEqual(y, b.y); }
};

} // namespace Zorvik

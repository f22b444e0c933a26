/*
 * Checks math values against expected ones and prints both when a check fails. The macros fix the
 * type and call `isNear`, which picks an `isWithin`: vectors, colours and matrices are flattened
 * by `components`, while quaternions and transforms are first broken down into simpler
 * comparisons.
 */
#pragma once

#include "core/math/Color.h"
#include "core/math/Transform.h"
#include "core/math/Vector2.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>

// Each compares component by component and fails on NaN. The expected value may be a braced list:
// EXPECT_VEC3_NEAR(position, {1, 2, 3}, 1e-5f).
#define EXPECT_VEC2_NEAR(...) EXPECT_TRUE(::Zorvik::Test::isNear<::Zorvik::Vector2>(__VA_ARGS__))
// The named type lets a braced list convert, as a template can't deduce one. The preprocessor
// splits {1, 2, 3} at its commas, and `__VA_ARGS__` puts it together again.
#define EXPECT_VEC3_NEAR(...) EXPECT_TRUE(::Zorvik::Test::isNear<::Zorvik::Vector3>(__VA_ARGS__))
#define EXPECT_VEC4_NEAR(...) EXPECT_TRUE(::Zorvik::Test::isNear<::Zorvik::Vector4>(__VA_ARGS__))
#define EXPECT_COLOR_NEAR(...) EXPECT_TRUE(::Zorvik::Test::isNear<::Zorvik::Color>(__VA_ARGS__))
#define EXPECT_MATRIX_NEAR(...) EXPECT_TRUE(::Zorvik::Test::isNear<::Zorvik::Matrix4x4>(__VA_ARGS__))
// These two compare rotations, so q matches -q. EXPECT_VEC4_NEAR tells them apart.
#define EXPECT_QUAT_NEAR(...) EXPECT_TRUE(::Zorvik::Test::isNear<::Zorvik::Quaternion>(__VA_ARGS__))
#define EXPECT_TRANSFORM_NEAR(...) EXPECT_TRUE(::Zorvik::Test::isNear<::Zorvik::Transform>(__VA_ARGS__))

namespace Zorvik {

namespace Test {

// A new overload has to stand above `isWithin` and the printer: their calls find only those
// declared before them, since the arguments' own namespace is `Zorvik`, not `Test`.
inline std::array<float, 2> components(const Vector2& v) {
    return {v.x, v.y};
}

inline std::array<float, 3> components(const Vector3& v) {
    return {v.x, v.y, v.z};
}

inline std::array<float, 4> components(const Vector4& v) {
    return {v.x, v.y, v.z, v.w};
}

inline std::array<float, 4> components(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

inline std::array<float, 16> components(const Matrix4x4& m) {
    return std::to_array(m.elements);
}

template <typename T>
bool isWithin(const T& a, const T& b, float tolerance) {
    const auto left = components(a);
    const auto right = components(b);
    // Negated so that NaN fails: a comparison with it is false, and `> tolerance` would let it
    // pass.
    for (size_t i = 0; i < left.size(); ++i)
        if (!(std::abs(left[i] - right[i]) <= tolerance))
            return false;
    return true;
}

// q and -q turn alike: (0, 0, 0, 1) and (0, 0, 0, -1) differ by 2 in w, but match once one is
// negated. Naming `Vector4` picks the template, where a plain call with two quaternions would come
// back here.
inline bool isWithin(const Quaternion& a, const Quaternion& b, float tolerance) {
    return isWithin<Vector4>(a, b, tolerance) || isWithin<Vector4>(a, -1.0f * b, tolerance);
}

inline bool isWithin(const Transform& a, const Transform& b, float tolerance) {
    return isWithin(a.get_position(), b.get_position(), tolerance) &&
           isWithin(a.get_quaternion(), b.get_quaternion(), tolerance) &&
           isWithin(a.get_scale(), b.get_scale(), tolerance);
}

// The tolerance is absolute: near 1000, neighbouring floats are about 6e-5 apart, so the default
// accepts only equal ones there.
template <typename T>
testing::AssertionResult isNear(const T& actual, const T& expected, float tolerance = 1e-5f) {
    if (isWithin(actual, expected, tolerance))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << testing::PrintToString(actual) << " is not within " << tolerance << " of "
                                       << testing::PrintToString(expected);
}

} // namespace Test

// Stands in `Zorvik` because gtest finds a printer through the argument's namespace. The
// constraint keeps it off types that `components` doesn't take.
template <typename T>
requires requires(const T& value) {
    Test::components(value);
}
std::ostream& operator<<(std::ostream& out, const T& value) {
    return out << testing::PrintToString(Test::components(value));
}

inline std::ostream& operator<<(std::ostream& out, const Transform& t) {
    return out << "position " << t.get_position() << " rotation " << t.get_quaternion() << " scale " << t.get_scale();
}

} // namespace Zorvik

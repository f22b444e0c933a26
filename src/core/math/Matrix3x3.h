#pragma once

#include "core/math/Vector3.h"

namespace Zorvik {

/// A rotation matrix. Column-major: row r of column c is element 3c + r.
struct Matrix3x3 {
    float elements[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

    constexpr Matrix3x3() = default;
    constexpr Matrix3x3(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8)
        : elements{m0, m1, m2, m3, m4, m5, m6, m7, m8} {}
    /// From columns, which are the images of the three axes.
    constexpr Matrix3x3(const Vector3& x, const Vector3& y, const Vector3& z)
        : elements{x.x, x.y, x.z, y.x, y.y, y.z, z.x, z.y, z.z} {}

    constexpr float& operator[](uint32_t index) { return elements[index]; }
    constexpr float operator[](uint32_t index) const { return elements[index]; }
    [[nodiscard]] constexpr const float* data() const { return elements; }

    [[nodiscard]] constexpr Vector3 column(uint32_t c) const {
        return {elements[3 * c], elements[3 * c + 1], elements[3 * c + 2]};
    }
};

} // namespace Zorvik

#pragma once

#include "core/math/Vector4.h"

namespace Zorvik {

/// Column-major, as OpenGL takes it: row r of column c is element 4c + r, and the translation is in 12 to 14.
/// Acts on column vectors, so `a * b` applies `b` first.
struct Matrix4x4 {
    float elements[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    constexpr Matrix4x4() = default;
    /// In storage order, column after column.
    constexpr Matrix4x4(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8,
                        float m9, float m10, float m11, float m12, float m13, float m14, float m15)
        : elements{m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15} {}

    constexpr float& operator[](uint32_t index) { return elements[index]; }
    constexpr float operator[](uint32_t index) const { return elements[index]; }
    constexpr float& operator()(uint32_t row, uint32_t c) { return elements[4 * c + row]; }
    constexpr float operator()(uint32_t row, uint32_t c) const { return elements[4 * c + row]; }
    [[nodiscard]] constexpr const float* data() const { return elements; }

    [[nodiscard]] constexpr Vector4 column(uint32_t c) const {
        const float* first = elements + 4 * c;
        return {first[0], first[1], first[2], first[3]};
    }
    constexpr void setColumn(uint32_t c, const Vector4& v) {
        float* first = elements + 4 * c;
        first[0] = v.x;
        first[1] = v.y;
        first[2] = v.z;
        first[3] = v.w;
    }

    constexpr Vector4 operator*(const Vector4& v) const {
        return column(0) * v.x + column(1) * v.y + column(2) * v.z + column(3) * v.w;
    }
    constexpr Matrix4x4 operator*(const Matrix4x4& b) const {
        Matrix4x4 product;
        for (uint32_t c = 0; c < 4; ++c)
            product.setColumn(c, *this * b.column(c));
        return product;
    }

    /// A determinant of exactly 0 logs an error and yields elements that are not finite.
    [[nodiscard]] Matrix4x4 inverse() const;
    void invert() { *this = inverse(); }

    /// Within EPSILON in each element.
    [[nodiscard]] bool isIdentity() const;
};

} // namespace Zorvik

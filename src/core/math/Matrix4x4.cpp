#include "core/math/Matrix4x4.h"

#include "core/Log.h"

#include <algorithm>

namespace Zorvik {

namespace {

/// The cofactors of the column that is missing from `a`, `b` and `c`, signed as for an even column.
Vector4 cofactors(const Vector4& a, const Vector4& b, const Vector4& c) {
    const float xy = b.x * c.y - b.y * c.x;
    const float xz = b.x * c.z - b.z * c.x;
    const float xw = b.x * c.w - b.w * c.x;
    const float yz = b.y * c.z - b.z * c.y;
    const float yw = b.y * c.w - b.w * c.y;
    const float zw = b.z * c.w - b.w * c.z;
    return {a.y * zw - a.z * yw + a.w * yz, a.z * xw - a.x * zw - a.w * xz, a.x * yw - a.y * xw + a.w * xy,
            a.y * xz - a.x * yz - a.z * xy};
}

} // namespace

Matrix4x4 Matrix4x4::inverse() const {
    // Swapping two arguments gives the odd columns their opposite sign.
    const Vector4 a = cofactors(column(1), column(2), column(3));
    const Vector4 b = cofactors(column(0), column(3), column(2));
    const Vector4 c = cofactors(column(3), column(0), column(1));
    const Vector4 d = cofactors(column(2), column(1), column(0));

    const float determinant = elements[0] * a.x + elements[4] * b.x + elements[8] * c.x + elements[12] * d.x;
    if (determinant == 0.0f)
        logError("Matrix Inverse: Determinant is 0, matrix cannot be inverted");

    Matrix4x4 result(a.x, b.x, c.x, d.x, a.y, b.y, c.y, d.y, a.z, b.z, c.z, d.z, a.w, b.w, c.w, d.w);
    const float factor = 1.0f / determinant;
    for (float& element : result.elements)
        element *= factor;
    return result;
}

bool Matrix4x4::isIdentity() const {
    constexpr Matrix4x4 IDENTITY;
    return std::equal(std::begin(elements), std::end(elements), IDENTITY.data(), nearlyEqual);
}

} // namespace Zorvik

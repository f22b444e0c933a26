#pragma once

#include "core/math/Matrix3x3.h"
#include "core/math/Matrix4x4.h"
#include "core/math/Vector4.h"

namespace Zorvik {

/// A rotation, with `w` as the scalar part. Nothing keeps it at unit length unless it says so.
struct Quaternion : Vector4 {
    constexpr Quaternion() : Vector4(0, 0, 0, 1) {}
    constexpr Quaternion(float x, float y, float z, float w) : Vector4(x, y, z, w) {}
    /// A template, so that integer literals choose the float form.
    template <std::same_as<double> Double>
    constexpr Quaternion(Double x, Double y, Double z, Double w) : Vector4(x, y, z, w) {}
    constexpr explicit Quaternion(const Vector4& v) : Vector4(v) {}
    Quaternion(const Vector3& axis, float angle) { setOrientation(axis, angle); }
    /// See `lookAt`.
    explicit Quaternion(const Vector3& direction, const Vector3& up = Vector3::UNIT_Z) { lookAt(direction, up); }
    constexpr Quaternion(const Quaternion& a, const Quaternion& b) : Quaternion(a * b) {}

    constexpr void set(float newX, float newY, float newZ, float newW) { *this = {newX, newY, newZ, newW}; }

    /// Turns +Y onto `direction` and +Z toward `up`. A zero direction gives the identity, and one that is parallel
    /// to `up` gets an arbitrary roll.
    void lookAt(const Vector3& direction, const Vector3& up = Vector3::UNIT_Z);

    /// The axis need not be of unit length.
    void setOrientation(Vector3 axis, float angle);
    constexpr void setOrientation(const Quaternion& swing, const Quaternion& twist) { *this = swing * twist; }

    /// The angle is in [0, 2π]. The identity has the axis (0, 0, 0).
    void getOrientation(Vector3& axis, float& angle) const;
    /// Splits into `swing * twist`, where the twist is about +Z and the swing has no Z component.
    void getOrientation(Quaternion& swing, Quaternion& twist) const;
    /// The same about a unit axis.
    void getOrientation(const Vector3& axis, Quaternion& swing, Quaternion& twist) const;

    /// Applies `b` first.
    constexpr Quaternion operator*(const Quaternion& b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
                w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    /// The product with the pure quaternion (v, 0). To rotate a vector, use `rotVector3`.
    constexpr Quaternion operator*(const Vector3& v) const {
        return {w * v.x + y * v.z - z * v.y, w * v.y + z * v.x - x * v.z, w * v.z + x * v.y - y * v.x,
                -x * v.x - y * v.y - z * v.z};
    }
    constexpr Quaternion& operator*=(const Quaternion& b) { return *this = *this * b; }
    constexpr Quaternion& operator*=(const Vector3& v) { return *this = *this * v; }

    /// Also scales by this quaternion's length, and yields exactly zero for a vector that `isZero`.
    [[nodiscard]] Vector3 rotVector3(const Vector3& v) const {
        return v.isZero() ? Vector3() : (*this * v * inverse()).xyz();
    }

    /// The conjugate, normalized.
    [[nodiscard]] Quaternion inverse() const {
        Quaternion conjugate(-x, -y, -z, w);
        conjugate.normalize();
        return conjugate;
    }
    Quaternion& invert() { return *this = inverse(); }

    /// Unlike `normalize`, turns a zero quaternion into the identity, without a warning.
    [[nodiscard]] Quaternion normalized() const {
        const float squared = length2();
        return squared < EPSILON ? Quaternion() : Quaternion(*this / std::sqrt(squared));
    }

    /// Blends along the shorter arc, at constant speed. The result is not normalized.
    [[nodiscard]] Quaternion slerp(const Quaternion& b, float t) const;
    /// Blends along the shorter arc, linearly, and normalizes. The result takes the sign of `b`.
    [[nodiscard]] Quaternion nlerp(const Quaternion& b, float t) const {
        const float weight = dot(b) < 0.0f ? t - 1.0f : 1.0f - t;
        return Quaternion(weight * *this + t * b).normalized();
    }

    /// Expects unit length.
    [[nodiscard]] constexpr Matrix3x3 toMatrix3x3() const {
        return {{1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y)},
                {2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x)},
                {2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)}};
    }
    /// Writes the rotation of a normalized copy into the upper left 3×3 elements and leaves the others alone.
    void writeRotation(Matrix4x4& matrix) const;
    void fromMatrix3x3(const Matrix3x3& m);

    [[nodiscard]] String toString() const;
};

} // namespace Zorvik

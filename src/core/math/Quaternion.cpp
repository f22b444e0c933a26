#include "core/math/Quaternion.h"

#include "core/String.h"

#include <algorithm>

namespace Zorvik {

namespace {

/// Below this sine of the half angle, the axis is too uncertain to be scaled up to unit length.
constexpr double MIN_AXIS_SINE = 0.0005;
/// From this cosine on, `slerp` blends linearly.
constexpr float NEARLY_PARALLEL_COSINE = 0.999f;

/// A unit vector perpendicular to `forward`: along `up × forward` when that has a direction.
Vector3 leftOf(const Vector3& forward, const Vector3& up) {
    // For parallel vectors the cross product is zero or rounding noise, which may point anywhere.
    for (const Vector3& candidate : {up.cross(forward), Vector3::UNIT_Y}) {
        if (candidate.length2() == 0.0f)
            continue;
        const Vector3 unit = candidate.normalized();
        const Vector3 left = unit - forward * unit.dot(forward);
        if (left.length2() > 0.25f)
            return left.normalized();
    }
    // `forward` is close to the Y axis, so it is far from this one.
    return Vector3::UNIT_Z.cross(forward).normalized();
}

/// The quaternion of a rotation matrix, times a positive factor. Each of the four forms is the quaternion times one
/// of its own components, and is accurate only while that component is large.
Vector4 scaledQuaternionOf(const Matrix3x3& m) {
    const Vector4 timesW(m[5] - m[7], m[6] - m[2], m[1] - m[3], m[0] + 1.0f + m[4] + m[8]);
    if (timesW.w > 1.0f)
        return timesW;

    Vector4 scaled;
    if (m[0] > m[4] && m[0] > m[8])
        scaled = {m[0] + 1.0f - m[4] - m[8], m[3] + m[1], m[6] + m[2], timesW.x};
    else if (m[4] > m[8])
        scaled = {m[3] + m[1], m[4] + 1.0f - m[0] - m[8], m[7] + m[5], timesW.y};
    else
        scaled = {m[6] + m[2], m[7] + m[5], m[8] + 1.0f - m[0] - m[4], timesW.z};
    // Short of a half turn, w is positive.
    return timesW.w > EPSILON && scaled.w < 0.0f ? -1.0f * scaled : scaled;
}

} // namespace

void Quaternion::lookAt(const Vector3& direction, const Vector3& up) {
    const float distance = direction.length();
    if (distance < EPSILON) {
        *this = Quaternion();
        return;
    }
    const Vector3 forward = direction / distance;
    const Vector3 left = leftOf(forward, up);
    fromMatrix3x3({-left, forward, forward.cross(left)});
}

void Quaternion::setOrientation(Vector3 axis, float angle) {
    axis.normalize();
    *this = Quaternion(Vector4(axis * std::sin(angle * 0.5f), std::cos(angle * 0.5f)));
}

void Quaternion::getOrientation(Vector3& axis, float& angle) const {
    const float cosine = std::clamp(w, -1.0f, 1.0f);
    const float sine = std::sqrt(1.0f - cosine * cosine);
    axis = sine < MIN_AXIS_SINE ? xyz() : xyz() / sine;
    angle = 2.0f * std::acos(cosine);
}

void Quaternion::getOrientation(Quaternion& swing, Quaternion& twist) const {
    const Quaternion q = *this; // Either result may be this quaternion.
    const float r = std::sqrt(q.z * q.z + q.w * q.w);
    if (r == 0.0f) {
        swing = {q.x, q.y, 0.0f, 0.0f};
        twist = Quaternion();
        return;
    }
    swing = {(q.x * q.w - q.y * q.z) / r, (q.y * q.w + q.x * q.z) / r, 0.0f, r};
    twist = {0.0f, 0.0f, q.z / r, q.w / r};
}

void Quaternion::getOrientation(const Vector3& axis, Quaternion& swing, Quaternion& twist) const {
    Quaternion aboutAxis(Vector4(axis * axis.dot(xyz()), w));
    aboutAxis.normalize();
    swing = *this * aboutAxis.inverse();
    twist = aboutAxis;
}

Quaternion Quaternion::slerp(const Quaternion& b, float t) const {
    const float cosine = dot(b);
    const Vector4 target = (cosine < 0.0f ? -1.0f : 1.0f) * b;
    const float theta = angle(target);
    const float sine = std::sin(theta);
    if (sine == 0.0f)
        return Quaternion(target);
    if (std::abs(cosine) >= NEARLY_PARALLEL_COSINE)
        return Quaternion((1.0f - t) * *this + t * target);
    return Quaternion((std::sin((1.0f - t) * theta) * *this + std::sin(t * theta) * target) * (1.0f / sine));
}

void Quaternion::writeRotation(Matrix4x4& matrix) const {
    const Matrix3x3 rotation = normalized().toMatrix3x3();
    for (uint32_t c = 0; c < 3; ++c)
        matrix.setColumn(c, {rotation.column(c), matrix(3, c)});
}

void Quaternion::fromMatrix3x3(const Matrix3x3& m) {
    *this = Quaternion(scaledQuaternionOf(m));
    normalize();
}

String Quaternion::toString() const {
    return "{ X: " + String(x) + " Y: " + String(y) + " Z: " + String(z) + " W: " + String(w) + " }";
}

} // namespace Zorvik

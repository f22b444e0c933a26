#pragma once

#include "core/math/Transform.h"

#include <LinearMath/btTransform.h>

/// Conversions between the engine's values and Bullet's. Only the sources of this folder include it.
namespace Zorvik {

[[nodiscard]] inline btVector3 toBullet(const Vector3& v) {
    return {v.x, v.y, v.z};
}

[[nodiscard]] inline btQuaternion toBullet(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}

/// Drops the scale.
[[nodiscard]] inline btTransform toBullet(const Transform& t) {
    return btTransform(toBullet(t.get_quaternion()), toBullet(t.get_position()));
}

[[nodiscard]] inline Vector3 fromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

[[nodiscard]] inline Quaternion fromBullet(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

} // namespace Zorvik

#include "animation/EntityController.h"

#include "animation/Bezier.h"
#include "animation/Blender.h"
#include "scene/Entity.h"

namespace Zorvik {

namespace {

/// What turns `from` into `to` within `dt`, the short way round, to first order.
Vector3 angularVelocity(float dt, const Quaternion& from, const Quaternion& to) {
    const Quaternion rate((2.0f / dt) * (to - from));
    const Vector3 velocity = (rate * Quaternion(-from.x, -from.y, -from.z, from.w)).xyz();
    return to.dot(from) < 0.0f ? -velocity : velocity;
}

} // namespace

void EntityController::update(Entity& object, const Blender& blender, float dt) {
    if (!active)
        return;
    previous = current;
    driven |= blender.getFlags();
    if (blender.getFlags() & Observable::UPDATE_POSITION)
        drivePosition(object, blender.getCurrent().get_position(), dt);
    if (blender.getFlags() & Observable::UPDATE_ROTATION)
        driveRotation(object, blender.getCurrent().get_quaternion(), dt);
}

void EntityController::drivePosition(Entity& object, const Vector3& desired, float dt) {
    object.set_linVel((desired - current.get_position()) / dt);
    current.setPosition(desired);
}

void EntityController::driveRotation(Entity& object, const Quaternion& desired, float dt) {
    object.set_angVel(angularVelocity(dt, current.get_quaternion(), desired));
    current.setRotation(desired);
}

Transform EntityController::interpolate(float alpha) const {
    return {previous.get_quaternion().nlerp(current.get_quaternion(), alpha),
            bezier(alpha, previous.get_position(), current.get_position())};
}

void EntityController::reset(Entity& object) {
    if (driven & Observable::UPDATE_POSITION)
        object.set_linVel(Vector3::ZERO);
    if (driven & Observable::UPDATE_ROTATION)
        object.set_angVel(Vector3::ZERO);
    driven = 0;
    previous = current;
    active = false;
}

} // namespace Zorvik

/*
 * Steers an object towards a blender's target, once for each simulation step. `update` first takes
 * the body's real pose as `current`, works out forces or velocities from it, and then overwrites
 * the driven parts with the pose aimed at. `previous` and `current` are therefore the aims of two
 * steps, and `interpolate` blends between them for display. `driven` collects the steered parts
 * until `reset` stops just those.
 */
#include "animation/EntityController.h"

#include "animation/Bezier.h"
#include "animation/Blender.h"
#include "physics/Proxy.h"
#include "scene/Entity.h"

namespace Zorvik {

namespace {

/// What turns `from` into `to` within `dt`, the short way round, to first order.
Vector3 angularVelocity(float dt, const Quaternion& from, const Quaternion& to) {
    // Subtracting `from` adds nothing to the vector part, as `from` times its conjugate is purely
    // real. Negating the result is thus the same as starting with `-to`, the same rotation the
    // short way round. A turn of 0.1 radians comes out as 2 * sin(0.05) / dt, about 0.09996 / dt.
    const Quaternion rate((2.0f / dt) * (to - from));
    const Vector3 velocity = (rate * Quaternion(-from.x, -from.y, -from.z, from.w)).xyz();
    return to.dot(from) < 0.0f ? -velocity : velocity;
}

Proxy* dynamicProxyOf(const Entity& object) {
    Proxy* proxy = object.get_proxy();
    return proxy && proxy->get_type() == PT_DYNAMIC ? proxy : nullptr;
}

Vector3 limited(const Vector3& v, float maxLength) {
    // The comparison is strict, so a zero vector is never normalized, not even with a limit of 0.
    return v.length2() > maxLength * maxLength ? v.normalized() * maxLength : v;
}

} // namespace

template <class T>
T EntityController::Pid<T>::correct(const T& desired, const T& measured, float proportionalGain, float integralGain,
                                    float differentialGain, float dt) {
    // The body has had one step to reach the previous target, so it is measured against that one.
    // Told to go to 10 and found at 9, it has an error of 1. Each call replaces the remembered
    // values, so there must be one call per step.
    const T error = std::exchange(prevDesired, desired) - measured;
    const T rate = (error - std::exchange(prevError, error)) / dt;
    integral = integral + error * dt;
    return error * proportionalGain + integral * integralGain + rate * differentialGain;
}

void EntityController::update(Entity& object, const Blender& blender, float dt) {
    if (!active)
        return;
    // This has to come before the measurement, or `interpolate` would start from the body's real
    // pose and not from the last aim. Without a proxy nothing is measured, and the last aim counts
    // as reached.
    previous = current;
    if (const Proxy* proxy = object.get_proxy()) {
        current.setPosition(proxy->getBodyPosition() - proxy->get_centerOfMassOffset());
        current.setRotation(proxy->get_offset().get_quaternion() * proxy->getBodyRotation());
    }
    driven |= blender.getFlags();
    if (driven & Observable::UPDATE_POSITION)
        drivePosition(object, blender.getCurrent().get_position(), dt);
    if (driven & Observable::UPDATE_ROTATION)
        driveRotation(object, blender.getCurrent().get_quaternion(), dt);
}

void EntityController::drivePosition(Entity& object, const Vector3& desired, float dt) {
    if (Proxy* body = dynamicProxyOf(object)) {
        pushTowards(*body, desired, dt);
        return;
    }
    object.set_linVel((desired - current.get_position()) / dt);
    current.setPosition(desired);
}

void EntityController::driveRotation(Entity& object, const Quaternion& desired, float dt) {
    if (Proxy* body = dynamicProxyOf(object))
        twistTowards(*body, desired, dt);
    else
        object.set_angVel(angularVelocity(dt, current.get_quaternion(), desired));
    // Set last, because both branches read `current` as the measured rotation, and `twistTowards`
    // does so through a reference.
    current.setRotation(desired);
}

void EntityController::pushTowards(Proxy& body, const Vector3& desired, float dt) {
    const Vector3 measured = current.get_position();
    const Vector3 goal =
        desired + positionPid.correct(desired, measured, posProportionalGain, posIntegralGain, posDifferentialGain, dt);
    // The velocity that would reach the goal in one step, less the present one, spread over the
    // step. With 1 to go, a `dt` of 0.5 and a velocity of 1, that is (2 - 1) / 0.5 = 2.
    const Vector3 acceleration = ((goal - measured) / dt - body.get_linVel()) / dt;
    body.set_force(limited(std::max(body.get_mass(), 1.0f) * acceleration, maxforce));
    current.setPosition(goal);
}

void EntityController::twistTowards(Proxy& body, const Quaternion& desired, float dt) {
    const Quaternion& measured = current.get_quaternion();
    const Quaternion goal(desired + rotationPid.correct(desired, measured, ornProportionalGain, ornIntegralGain,
                                                        ornDifferentialGain, dt));
    const Vector3 acceleration = (angularVelocity(dt, measured, goal) - body.get_angVel()) / dt;
    body.set_torque(limited(body.getLocalInertia() * acceleration, maxtorque));
}

Transform EntityController::interpolate(float alpha) const {
    return {previous.get_quaternion().nlerp(current.get_quaternion(), alpha),
            bezier(alpha, previous.get_position(), current.get_position())};
}

void EntityController::reset(Entity& object) {
    Proxy* body = dynamicProxyOf(object);
    if (driven & Observable::UPDATE_POSITION) {
        if (body)
            body->set_force(Vector3::ZERO);
        object.set_linVel(Vector3::ZERO);
    }
    if (driven & Observable::UPDATE_ROTATION) {
        if (body)
            body->set_torque(Vector3::ZERO);
        object.set_angVel(Vector3::ZERO);
    }
    driven = 0;
    // With both ends equal, `interpolate` gives the same pose for every `alpha`.
    previous = current;
    active = false;
}

} // namespace Zorvik

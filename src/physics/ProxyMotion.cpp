/*
 * Passes velocities, damping, gravity, forces and sleep state between the engine and a proxy's
 * Bullet body. Velocities are also kept in the proxy, so they can be set before there is a body;
 * setters that concern the body alone do nothing without one, and getters fall back to a neutral
 * value. Forces are stored, and applyForces hands them over once enlistForces has given the proxy
 * to the world. Waking goes through wake, which heeds the auto-disable setting.
 */
#include "physics/Proxy.h"

#include "core/Log.h"
#include "physics/BulletMath.h"
#include "physics/World.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace Zorvik {

void Proxy::Damping::setLinScale(float scale) {
    // Bullet sets both dampings in one call, so the other one is read back and passed along
    // unchanged.
    setScale(scale, getAngScale());
}

float Proxy::Damping::getLinScale() const {
    return proxy.body ? proxy.body->getLinearDamping() : 0.0f;
}

void Proxy::Damping::setAngScale(float scale) {
    setScale(getLinScale(), scale);
}

float Proxy::Damping::getAngScale() const {
    return proxy.body ? proxy.body->getAngularDamping() : 0.0f;
}

void Proxy::Damping::setScale(float linear, float angular) {
    if (proxy.body)
        proxy.body->setDamping(linear, angular);
}

void Proxy::AutoDisable::enable() {
    isEnabled = true;
    proxy.wake();
}

void Proxy::AutoDisable::disable() {
    // The flag changes before wake asks for it. wake then forces DISABLE_DEACTIVATION, which
    // rouses a sleeping body and keeps Bullet from putting it back to sleep.
    isEnabled = false;
    proxy.wake();
}

void Proxy::AutoDisable::setLinThreshold(float speed) {
    if (proxy.body)
        proxy.body->setSleepingThresholds(speed, getAngThreshold());
}

float Proxy::AutoDisable::getLinThreshold() const {
    return proxy.body ? proxy.body->getLinearSleepingThreshold() : 0.0f;
}

void Proxy::AutoDisable::setAngThreshold(float speed) {
    if (proxy.body)
        proxy.body->setSleepingThresholds(getLinThreshold(), speed);
}

float Proxy::AutoDisable::getAngThreshold() const {
    return proxy.body ? proxy.body->getAngularSleepingThreshold() : 0.0f;
}

void Proxy::set_damping(const Damping& /*other*/) {
    logError("Unsupported: cannot set damping of a proxy!");
}

void Proxy::set_autodisable(const AutoDisable& /*other*/) {
    logError("Unsupported: cannot set autodisable of a proxy!");
}

void Proxy::set_angularFactor(const Vector3& factor) {
    if (body)
        body->setAngularFactor(toBullet(factor));
}

Vector3 Proxy::get_angularFactor() const {
    return body ? fromBullet(body->getAngularFactor()) : Vector3::ONE;
}

void Proxy::set_linearFactor(const Vector3& factor) {
    if (body)
        body->setLinearFactor(toBullet(factor));
}

Vector3 Proxy::get_linearFactor() const {
    return body ? fromBullet(body->getLinearFactor()) : Vector3::ONE;
}

void Proxy::set_linVel(const Vector3& velocity) {
    linearVelocity = velocity;
    if (!body)
        return;
    // Only a velocity other than zero wakes the body. disable relies on this: it zeroes both
    // velocities after asking for deactivation and would otherwise undo its own request.
    if (!velocity.isZero())
        enable();
    body->setLinearVelocity(toBullet(velocity));
}

Vector3 Proxy::get_linVel() const {
    return body ? fromBullet(body->getLinearVelocity()) : linearVelocity;
}

void Proxy::set_angVel(const Vector3& velocity) {
    angularVelocity = velocity;
    if (!body)
        return;
    if (!velocity.isZero())
        enable();
    body->setAngularVelocity(toBullet(velocity));
}

Vector3 Proxy::get_angVel() const {
    return body ? fromBullet(body->getAngularVelocity()) : angularVelocity;
}

void Proxy::enable() {
    if (body)
        body->setDeactivationTime(0.0f);
    wake();
}

void Proxy::disable() {
    if (!body)
        return;
    body->forceActivationState(WANTS_DEACTIVATION);
    set_linVel({});
    set_angVel({});
}

bool Proxy::enabled() const {
    // Bullet's isActive still holds in WANTS_DEACTIVATION, so that state is ruled out separately
    // and a proxy counts as disabled right after disable.
    return body && body->isActive() && body->getActivationState() != WANTS_DEACTIVATION;
}

void Proxy::wake() {
    if (body)
        body->forceActivationState(autoDisable.enabled() ? ACTIVE_TAG : DISABLE_DEACTIVATION);
}

void Proxy::set_gravity(const Vector3& gravity) {
    if (!body)
        return;
    // Without the flag, Bullet would overwrite this value with the world's gravity when the body
    // is next added to a world.
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(toBullet(gravity));
}

Vector3 Proxy::get_gravity() const {
    return body ? fromBullet(body->getGravity()) : Vector3();
}

void Proxy::enableWorldGravity() {
    if (!body)
        return;
    // Clearing the flag alone would leave the old gravity on the body; Bullet assigns the world's
    // gravity as a body is added.
    leaveWorld();
    body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    registerWithWorld();
}

bool Proxy::worldGravityEnabled() const {
    return body && (body->getFlags() & BT_DISABLE_WORLD_GRAVITY) == 0;
}

void Proxy::set_force(const Vector3& newForce) {
    if (!body)
        return;
    force = newForce;
    enlistForces();
}

void Proxy::set_torque(const Vector3& newTorque) {
    if (!body)
        return;
    torque = newTorque;
    enlistForces();
}

void Proxy::setRelForce(const Vector3& newForce, const Vector3& position) {
    if (!body)
        return;
    relativeForce = newForce;
    relativeForcePosition = position;
    enlistForces();
}

Vector3 Proxy::getRelForce(Vector3& position) const {
    position = relativeForcePosition;
    return relativeForce;
}

bool Proxy::hasForces() const {
    return body && !(force.isZero() && torque.isZero() && relativeForce.isZero());
}

void Proxy::enlistForces() {
    if (world && hasForces())
        world->addForcedProxy(*this);
}

void Proxy::applyForces() {
    enable();
    // Needs a body, which hasForces checks. Clearing first keeps repeated calls from adding up.
    // With a linear factor of one, an off-centre force also turns the body: (0, 10, 0) at (1, 0,
    // 0) adds a torque of (0, 0, 10).
    body->clearForces();
    body->applyForce(toBullet(relativeForce), toBullet(relativeForcePosition));
    body->applyCentralForce(toBullet(force));
    body->applyTorque(toBullet(torque));
}

void Proxy::applyImpulse(const Vector3& impulse, const Vector3& position) {
    if (!body)
        return;
    if (position.isZero())
        body->applyCentralImpulse(toBullet(impulse));
    else
        body->applyImpulse(toBullet(impulse), toBullet(position));
}

void Proxy::applyTorqueImpulse(const Vector3& impulse) {
    if (body)
        body->applyTorqueImpulse(toBullet(impulse));
}

} // namespace Zorvik

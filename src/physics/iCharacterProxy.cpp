/*
 * Turns away the calls of the proxy interface that a character cannot carry out, by logging an
 * error and dropping the arguments. A refused getter still has to answer, so it gives a fixed 0 or
 * false that says nothing about the character. World gravity is the part that works: its two
 * methods hand a value to `set_gravity` and keep `followWorldGravity` in line with it.
 */
#include "physics/iCharacterProxy.h"

#include "core/Log.h"
#include "physics/World.h"

namespace Zorvik {

namespace {

constexpr const char* NO_DAMPING = "Unsupported: Character proxy does not support damping functionality.";
constexpr const char* NO_AUTO_DISABLE = "Unsupported: Character proxy does not support auto disable functionality.";
constexpr const char* NO_RESPONSE = "Unsupported: Character proxy can not change collision response state.";
constexpr const char* NO_FORCES = "Unsupported: Character proxy does not support torques/forces or impulses.";

} // namespace

void iCharacterProxy::Damping::setLinScale(float) {
    logError(NO_DAMPING);
}

float iCharacterProxy::Damping::getLinScale() const {
    logError(NO_DAMPING);
    return 0.0f;
}

void iCharacterProxy::Damping::setAngScale(float) {
    logError(NO_DAMPING);
}

float iCharacterProxy::Damping::getAngScale() const {
    logError(NO_DAMPING);
    return 0.0f;
}

void iCharacterProxy::Damping::setScale(float, float) {
    logError(NO_DAMPING);
}

// The base is constructed as `PT_NONE`, and the real type is assigned to the field afterwards.
// `set_type` could not do this, as it refuses every change here.
iCharacterProxy::iCharacterProxy() : Proxy(PT_NONE) {
    type = PT_KINEMATIC;
}

void iCharacterProxy::enableWorldGravity() {
    // Without a world there is no gravity to copy, so the present one stays and just the flag is
    // set.
    if (getWorld())
        set_gravity(getWorld()->get_gravity());
    // Written last, so the flag ends up true whatever `set_gravity` does with it.
    followWorldGravity = true;
}

void iCharacterProxy::disableWorldGravity() {
    // Cleared first, so `set_gravity` already runs with the world's gravity off.
    followWorldGravity = false;
    set_gravity({});
}

void iCharacterProxy::set_type(zProxyType) {
    logError("Unsupported: Character proxy cannot change type.");
}

void iCharacterProxy::set_mass(float) {
    logError("Unsupported: Character proxy can not set mass.");
}

void iCharacterProxy::enable() {
    logError(NO_AUTO_DISABLE);
}

void iCharacterProxy::disable() {
    logError(NO_AUTO_DISABLE);
}

// Code that polls this logs an error on each call.
bool iCharacterProxy::enabled() const {
    logError(NO_AUTO_DISABLE);
    return false;
}

Proxy::AutoDisable& iCharacterProxy::get_autodisable() {
    logError(NO_AUTO_DISABLE);
    // A reference must refer to something, so the caller gets the base class's object after the
    // error.
    return Proxy::get_autodisable();
}

void iCharacterProxy::enableCollisionResponse() {
    logError(NO_RESPONSE);
}

void iCharacterProxy::disableCollisionResponse() {
    logError(NO_RESPONSE);
}

bool iCharacterProxy::collisionResponseEnabled() const {
    logError(NO_RESPONSE);
    return false;
}

void iCharacterProxy::set_bounciness(float) {
    logError("Unsupported: Character proxy does not support bounciness.");
}

void iCharacterProxy::set_friction(float) {
    logError("Unsupported: Character proxy does not support friction.");
}

void iCharacterProxy::set_rollingFriction(float) {
    logError("Unsupported: Character proxy does not support rolling friction.");
}

void iCharacterProxy::set_angularFactor(const Vector3&) {
    logError("Unsupported: Character proxy does not support angular factor.");
}

void iCharacterProxy::set_linearFactor(const Vector3&) {
    logError("Unsupported: Character proxy does not support linear factor.");
}

void iCharacterProxy::set_force(const Vector3&) {
    logError(NO_FORCES);
}

void iCharacterProxy::set_torque(const Vector3&) {
    logError(NO_FORCES);
}

void iCharacterProxy::setRelForce(const Vector3&, const Vector3&) {
    logError(NO_FORCES);
}

void iCharacterProxy::applyImpulse(const Vector3&, const Vector3&) {
    logError(NO_FORCES);
}

void iCharacterProxy::applyTorqueImpulse(const Vector3&) {
    logError(NO_FORCES);
}

} // namespace Zorvik

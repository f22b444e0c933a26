/*
 * Hands an object over between its animations and its ragdoll's bodies. On the way to physics the
 * object's own proxy is suspended, then the animations are stopped, and only then is the ragdoll
 * told; on the way to the other two modes the proxy gets back what `suspend` saved before the
 * ragdoll is told. A switch that runs to its end leaves the object without velocity.
 */
#include "physics/RagdollController.h"

#include "animation/Animator.h"
#include "physics/Ragdoll.h"
#include "scene/Object.h"

namespace Zorvik {

namespace {

void stop(Object& object) {
    // A character has neither, and logs that it refuses each.
    if (Proxy* proxy = object.get_proxy()) {
        proxy->set_torque({});
        proxy->set_force({});
    }
    object.set_angVel({});
    object.set_linVel({});
}

} // namespace

void RagdollController::set_mode(zControlMode newMode) {
    const SharedPtr<Object> object(ragdoll.getObject());
    if (newMode == mode || !object)
        return;
    // The controller lives inside the ragdoll, so a handler that drops the last reference would
    // otherwise destroy `this` in mid-call.
    const SharedPtr<Ragdoll> keepAlive(&ragdoll);
    mode = newMode;

    if (newMode == CM_PHYSICSDRIVEN) {
        if (Proxy* proxy = object->get_proxy())
            suspend(*proxy);
        if (Animator* animator = object->get_animator())
            animator->stopAll();
        // A handler may have made a later switch, by playing something, or taken the ragdoll away.
        if (mode != newMode || ragdoll.getObject() != object.get())
            return;
        ragdoll.setMode(newMode);
    } else if (newMode == CM_ANIMATIONDRIVEN || newMode == CM_CHARACTERDRIVEN) {
        if (Proxy* proxy = object->get_proxy())
            restore(*proxy);
        ragdoll.setMode(newMode);
    }
    stop(*object);
}

void RagdollController::suspend(Proxy& proxy) {
    // Has to be read before the setters below overwrite both values.
    saved = {proxy.get_type(), proxy.get_collidesWithBitmask()};
    proxy.set_collidesWithBitmask(0);
    if (proxy.get_type() != PT_KINEMATIC)
        proxy.set_type(PT_KINEMATIC);
}

void RagdollController::restore(Proxy& proxy) const {
    // The mode starts as `CM_PHYSICSDRIVEN` without any `suspend`, so a first switch away from it
    // finds nothing saved and leaves the proxy as it is.
    if (!saved)
        return;
    proxy.set_collidesWithBitmask(saved->collidesWith);
    if (proxy.get_type() != saved->type)
        proxy.set_type(saved->type);
}

} // namespace Zorvik

/*
 * Carries poses both ways between an entity and its Bullet body. When the entity changes,
 * followEntity writes the new pose to the body; a pose from the simulation arrives through
 * setWorldTransform, and interpolateEntity blends it into the entity. Both directions share a
 * previous and a current pose, which are made equal when the entity itself is placed.
 */
#include "physics/Proxy.h"

#include "core/Log.h"
#include "physics/BulletMath.h"
#include "physics/World.h"
#include "scene/Entity.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <LinearMath/btTransformUtil.h>

namespace Zorvik {

namespace {

btTransform movedAlongOwnAxes(const btTransform& pose, const Vector3& distance) {
    // The distance is turned by the pose before it is added: after a quarter turn about Z, (1, 0,
    // 0) shifts the origin by (0, 1, 0).
    return btTransform(pose.getBasis(), pose * toBullet(distance));
}

} // namespace

Transform Proxy::getWorldTransform() const {
    if (!entity)
        return Transform::IDENTITY;
    Transform moved = entity->get_xForm();
    moved.translate(centerOfMassOffset);
    return moved;
}

void Proxy::entityUpdated(const void* sender, Observable::UpdateType change) {
    if (sender != entity)
        logError("Entity talking to me is different than my entity");
    followEntity(change);
}

void Proxy::followEntity(Observable::UpdateType change) {
    if (!entity)
        return;
    if (!body) {
        // The pose is kept up all the same, because a link carries the entity on from it.
        btTransform unused = btTransform::getIdentity();
        applyEntityTransform(unused, change);
        return;
    }

    leaveWorld();
    btTransform pose = body->getWorldTransform();
    applyEntityTransform(pose, change);
    body->setWorldTransform(pose);
    // The inertia tensor in world axes depends on the rotation, so it is recomputed once the new
    // pose is set.
    body->updateInertiaTensor();
    // Bullet takes a kinematic body's velocity from how far it has come, so a jump would fling off what rides on it.
    body->setInterpolationWorldTransform(type == PT_KINEMATIC ? movedAlongOwnAxes(pose, centerOfMassOffset) : pose);
    if (change & Observable::UPDATE_SCALE)
        followScale();
    registerWithWorld();
}

void Proxy::applyEntityTransform(btTransform& pose, Observable::UpdateType change) {
    const Transform target = offset * entity->get_xForm();
    if (change & Observable::UPDATE_POSITION) {
        // Both poses are set, so that interpolation doesn't sweep the entity from its old place to
        // the new one.
        previousPosition = currentPosition = target.get_position();
        pose.setOrigin(toBullet(currentPosition));
    }
    if (change & Observable::UPDATE_ROTATION) {
        previousRotation = currentRotation = target.get_quaternion();
        pose.setRotation(toBullet(currentRotation));
    }
}

void Proxy::getBodyTransform(btTransform& pose) {
    if (world && world->isStepping()) {
        advanceKinematic();
    } else if (entity) {
        previousPosition = currentPosition = entity->get_position();
        previousRotation = currentRotation = entity->get_quaternion();
    }
    pose = movedAlongOwnAxes(btTransform(toBullet(currentRotation), toBullet(currentPosition)), centerOfMassOffset);
}

void Proxy::advanceKinematic() {
    // The stored velocities are the source, because Bullet derives a kinematic body's velocity
    // from its movement and overwrites the body's own. They are read back after damping, so they
    // decay from step to step.
    body->setLinearVelocity(toBullet(linearVelocity));
    body->setAngularVelocity(toBullet(angularVelocity));
    body->applyDamping(World::STEP);
    linearVelocity = fromBullet(body->getLinearVelocity());
    angularVelocity = fromBullet(body->getAngularVelocity());

    btTransform next;
    // The hit fraction shortens the step: at 0.5 the body covers half the distance.
    btTransformUtil::integrateTransform(btTransform(toBullet(currentRotation), toBullet(currentPosition)),
                                        body->getLinearVelocity(), body->getAngularVelocity(),
                                        body->getHitFraction() * World::STEP, next);
    setWorldTransform(next);
}

void Proxy::setWorldTransform(const btTransform& pose) {
    // The old current pose becomes the previous one, which gives interpolateEntity its two ends:
    // from x = 2 to x = 4, a fraction of 0.25 yields 2.5.
    previousPosition = std::exchange(currentPosition, fromBullet(pose.getOrigin()));
    previousRotation = std::exchange(currentRotation, fromBullet(pose.getRotation()));
    if (world && entity)
        world->addMovedEntity(*entity);
}

void Proxy::interpolateEntity(float fraction) {
    // In this form, rounding doesn't make a body tremble that stands still far from the origin.
    setEntityPose(previousPosition + (currentPosition - previousPosition) * fraction,
                  previousRotation.nlerp(currentRotation, fraction));
}

void Proxy::setEntityPose(const Vector3& position, const Quaternion& rotation) {
    Transform& xForm = entity->editXForm();
    xForm.setPosition(position - xForm.get_quaternion().rotVector3(offset.get_position()));
    xForm.setRotation(offset.get_quaternion().inverse() * rotation);
}

void Proxy::notifyEntity() {
    entity->notifyOthers(this, Observable::UPDATE_ROTATION | Observable::UPDATE_POSITION);
}

} // namespace Zorvik

#include "physics/joints/ConeTwistJoint.h"

#include "physics/BulletMath.h"

#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>

namespace Zorvik {

ConeTwistJoint::ConeTwistJoint(World& world, Entity& a, Entity& b, const Vector3& pivot, const Vector3& axis1,
                               const Vector3& axis2, bool connectedCollisions)
    : Joint(world, a, b, connectedCollisions) {
    // An axis without length is reported, as it is for the other joints.
    for (Vector3 axis : {axis1, axis2})
        axis.normalize();

    for (const Side side : SIDES) {
        attachPivot(side, pivot);
        frames[side] = bodyFrameOfPoint(side, pivot);
    }
}

float ConeTwistJoint::getTwistAngle() const {
    return coneTwist() ? coneTwist()->getTwistAngle() : 0.0f;
}

bool ConeTwistJoint::isPastSwingLimit() const {
    return coneTwist() && coneTwist()->isPastSwingLimit();
}

void ConeTwistJoint::refresh() {
    for (const Side side : SIDES)
        frames[side] = bodyFrameOfPoint(side, getScaledPivot(side));
    rebuild();
}

std::unique_ptr<btTypedConstraint> ConeTwistJoint::createConstraint(btRigidBody* bodyA, btRigidBody* bodyB) {
    std::unique_ptr<btConeTwistConstraint> built;
    if (bodyA && bodyB) {
        built = std::make_unique<btConeTwistConstraint>(*bodyA, *bodyB, toBullet(frames[A]), toBullet(frames[B]));
    } else {
        btRigidBody& body = bodyA ? *bodyA : *bodyB;
        const btTransform frame = toBullet(frames[bodyA ? A : B]);
        built = std::make_unique<btConeTwistConstraint>(body, frame);
        // Bullet would put the other end at the world's origin.
        built->setFrames(frame, body.getCenterOfMassTransform() * frame);
    }

    // Bullet leaves the motor's target and the twist angle uninitialised.
    built->setMotorTargetInConstraintSpace(btQuaternion::getIdentity());
    const btRigidBody& first = built->getRigidBodyA();
    const btRigidBody& second = built->getRigidBodyB();
    built->calcAngleInfo2(first.getCenterOfMassTransform(), second.getCenterOfMassTransform(),
                          first.getInvInertiaTensorWorld(), second.getInvInertiaTensorWorld());

    applyTo(*built);
    angularmotor.applyTo(*built);
    return built;
}

btConeTwistConstraint* ConeTwistJoint::coneTwist() const {
    return constraintAs<btConeTwistConstraint>();
}

void ConeTwistJoint::applyTo(btConeTwistConstraint& target) const {
    target.setAngularOnly(angularOnly);
    // Bullet works with the ratio of the two swing spans, which overflows into NaN while just one of them is limited.
    constexpr float FREE_SPAN = 1e4f;
    target.setLimit(std::min(swingSpan1, FREE_SPAN), std::min(swingSpan2, FREE_SPAN), twistSpan, softness, biasFactor,
                    relaxationFactor);
    target.setDamping(damping);
}

} // namespace Zorvik

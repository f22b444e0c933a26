/*
 * Joins two bodies, or a body and the world, by a Bullet hinge. Pivots are held twice: as world
 * points for the getters, and in body space for building and moving the constraint's frames. Axes
 * and the three limit factors are stored as well and go into each new constraint, whereas the
 * limits live in the constraint alone. The setters therefore do nothing until a rebuild has made
 * one.
 */
#include "physics/joints/HingeJoint.h"

#include "physics/BulletMath.h"
#include "physics/joints/JointFrames.h"

#include <BulletDynamics/ConstraintSolver/btHingeConstraint.h>

namespace Zorvik {

HingeJoint::HingeJoint(World& world, Entity& a, Entity& b, const Vector3& pivot1, const Vector3& pivot2,
                       const Vector3& axis1, const Vector3& axis2, bool connectedCollisions)
    : Joint(world, a, b, connectedCollisions), axes{axis1, axis2} {
    // `attachPivot` keeps the offset from which `refresh` finds the point after a change of scale;
    // `storePivot` fills the values that the getters and `createConstraint` read.
    attachPivot(A, pivot1);
    attachPivot(B, pivot2);
    storePivot(A, pivot1);
    storePivot(B, pivot2);
}

void HingeJoint::setAngularOnly(bool angularOnly) {
    if (hinge())
        hinge()->setAngularOnly(angularOnly);
}

bool HingeJoint::getAngularOnly() const {
    return hinge() && hinge()->getAngularOnly();
}

float HingeJoint::getAngle() const {
    return hinge() ? hinge()->getHingeAngle() : 0.0f;
}

void HingeJoint::setLowerAngLimit(float angle) {
    // Bullet sets both limits in one call, so the other one is read back from the constraint and
    // passed again.
    setLimits(angle, getUpperAngLimit());
}

float HingeJoint::getLowerAngLimit() const {
    return hinge() ? hinge()->getLowerLimit() : 0.0f;
}

void HingeJoint::setUpperAngLimit(float angle) {
    setLimits(getLowerAngLimit(), angle);
}

float HingeJoint::getUpperAngLimit() const {
    return hinge() ? hinge()->getUpperLimit() : 0.0f;
}

void HingeJoint::setAxis(const Vector3& axis) {
    if (!hinge())
        return;
    axes[A] = axes[B] = axis;
    // Bullet's `setAxis` takes a reference that is not const, so the vector needs a name.
    btVector3 unit = toBullet(unitAxis(axis));
    hinge()->setAxis(unit);
}

void HingeJoint::setPivot(const Vector3& pivot) {
    setPivot1(pivot);
    setPivot2(pivot);
}

void HingeJoint::refresh() {
    for (const Side side : SIDES) {
        // Once its entity is gone, a side keeps its last pivots, because `getScaledPivot` would
        // answer the origin.
        if (hasEntity(side))
            storePivot(side, getScaledPivot(side));
        // A lone body is the constraint's first, whichever side it is on; the second frame then holds the world's end.
        if (hasBody(side))
            getFrame(hasBody(A) ? side : A).setOrigin(toBullet(bodyPivots[side]));
    }
}

std::unique_ptr<btTypedConstraint> HingeJoint::createConstraint(btRigidBody* bodyA, btRigidBody* bodyB) {
    // Bullet takes the sign of the hinge angle from this flag, so a change here would mirror
    // angles and limits.
    constexpr bool USE_REFERENCE_FRAME_A = true;
    const auto pivot = [this](Side side) { return toBullet(bodyPivots[side]); };
    const auto axis = [this](Side side) { return toBullet(unitAxis(axes[side])); };

    std::unique_ptr<btHingeConstraint> built;
    if (bodyA && bodyB) {
        built = std::make_unique<btHingeConstraint>(*bodyA, *bodyB, pivot(A), pivot(B), axis(A), axis(B),
                                                    USE_REFERENCE_FRAME_A);
    } else {
        const Side side = bodyA ? A : B;
        built = std::make_unique<btHingeConstraint>(bodyA ? *bodyA : *bodyB, pivot(side), axis(side),
                                                    USE_REFERENCE_FRAME_A);
    }
    // Passes the new constraint's own limits back unchanged, to bring in the stored factors that
    // Bullet accepts just together with them.
    built->setLimit(built->getLowerLimit(), built->getUpperLimit(), softness, biasFactor, relaxationFactor);
    // Bullet leaves the motor's speed and impulse uninitialised.
    built->enableAngularMotor(false, 0.0f, 0.0f);
    return built;
}

btHingeConstraint* HingeJoint::hinge() const {
    // The unchecked cast holds because `createConstraint` builds no other type.
    return constraintAs<btHingeConstraint>();
}

btTransform& HingeJoint::getFrame(Side side) const {
    return side == A ? hinge()->getAFrame() : hinge()->getBFrame();
}

void HingeJoint::storePivot(Side side, const Vector3& pivot) {
    worldPivots[side] = pivot;
    bodyPivots[side] = bodyFrameOfPoint(side, pivot).get_position();
}

void HingeJoint::moveFrame(Side side, const Vector3& pivot) {
    if (!hinge())
        return;
    storePivot(side, pivot);
    getFrame(side).setOrigin(toBullet(bodyPivots[side]));
}

void HingeJoint::turnFrame(Side side, const Vector3& axis) {
    if (!hinge())
        return;
    axes[side] = axis;
    const btVector3 z = toBullet(unitAxis(axis));
    btVector3 x;
    btVector3 y;
    // Fills x and y with two unit vectors at right angles to z and to each other. The hinge turns
    // about its frame's Z, and x and y settle where the angle reads zero.
    btPlaneSpace1(z, x, y);
    // The vectors go in as rows, and the transpose makes them the columns that a basis needs. The
    // frame's origin, and so the pivot, stays.
    getFrame(side).setBasis(btMatrix3x3(x, y, z).transpose());
}

void HingeJoint::setFactor(float& factor, float value) {
    if (!hinge())
        return;
    // `factor` is one of this joint's own fields, so it must be stored before `setLimits` reads
    // all three.
    factor = value;
    setLimits(getLowerAngLimit(), getUpperAngLimit());
}

void HingeJoint::setLimits(float lower, float upper) {
    if (hinge())
        hinge()->setLimit(lower, upper, softness, biasFactor, relaxationFactor);
}

} // namespace Zorvik

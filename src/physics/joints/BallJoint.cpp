/*
 * Pins two bodies together at a point, or one body to the world. Each pivot is kept in its body's
 * space, together with the scale ratio it was last fitted to, so that a rebuild can start from the
 * stored values. `refresh` rescales the pivots before it rebuilds, while `movePivot` changes the
 * live constraint in place.
 */
#include "physics/joints/BallJoint.h"

#include "physics/BulletMath.h"

#include <BulletDynamics/ConstraintSolver/btPoint2PointConstraint.h>

namespace Zorvik {

BallJoint::BallJoint(World& world, Entity& a, Entity& b, const Vector3& worldPivot, bool connectedCollisions)
    : Joint(world, a, b, connectedCollisions) {
    for (const Side side : SIDES)
        pivots[side] = bodyFrameOfPoint(side, worldPivot).get_position();
}

BallJoint::BallJoint(World& world, Entity& a, Entity& b, const Vector3& pivotInA, const Vector3& pivotInB,
                     bool connectedCollisions)
    : Joint(world, a, b, connectedCollisions), pivots{pivotInA, pivotInB} {}

void BallJoint::setPivot(const Vector3& pivot) {
    setPivot1(pivot);
    setPivot2(pivot);
}

void BallJoint::refresh() {
    for (const Side side : SIDES) {
        if (!hasEntity(side))
            continue;
        // Just the change since the last fit is applied: with a stored ratio of 2 and a new one of
        // 3, the pivot grows by 1.5. A second refresh at the same scale multiplies by 1.
        const Vector3 ratio = getScaleRatio(side);
        pivots[side] *= ratio / std::exchange(pivotScales[side], ratio);
    }
    rebuild();
}

std::unique_ptr<btTypedConstraint> BallJoint::createConstraint(btRigidBody* bodyA, btRigidBody* bodyB) {
    if (bodyA && bodyB)
        return std::make_unique<btPoint2PointConstraint>(*bodyA, *bodyB, toBullet(pivots[A]), toBullet(pivots[B]));
    // With one body, Bullet takes the pivot's present place in the world as the fixed end.
    return std::make_unique<btPoint2PointConstraint>(bodyA ? *bodyA : *bodyB, toBullet(pivots[bodyA ? A : B]));
}

void BallJoint::movePivot(Side side, const Vector3& pivot) {
    auto* point2point = constraintAs<btPoint2PointConstraint>();
    if (!point2point)
        return;
    pivots[side] = pivot;
    // The new pivot holds for the present scale, so the next refresh must not apply that scale
    // again.
    pivotScales[side] = getScaleRatio(side);
    if (side == A)
        point2point->setPivotA(toBullet(pivot));
    else
        point2point->setPivotB(toBullet(pivot));
}

} // namespace Zorvik

/*
 * Builds Bullet's gear constraint from the stored axes and ratio, or none while either body is
 * absent, since a gear needs two.
 */
#include "physics/joints/GearJoint.h"

#include "physics/BulletMath.h"

#include <BulletDynamics/ConstraintSolver/btGearConstraint.h>

namespace Zorvik {

std::unique_ptr<btTypedConstraint> GearJoint::createConstraint(btRigidBody* bodyA, btRigidBody* bodyB) {
    if (!bodyA || !bodyB)
        return nullptr;
    return std::make_unique<btGearConstraint>(*bodyA, *bodyB, toBullet(axisA), toBullet(axisB), ratio);
}

} // namespace Zorvik

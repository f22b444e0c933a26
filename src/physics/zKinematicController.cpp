#include "physics/zKinematicController.h"

#include "physics/BulletFilterCallback.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

namespace Zorvik {

zKinematicController::zKinematicController(Proxy& owner, btPairCachingGhostObject& ghost, btConvexShape& shape,
                                           const btVector3& up)
    : btKinematicCharacterController(&ghost, &shape, 0.0f, up), owner(owner) {
    m_gravity = 0.0f;
    m_normalizedDirection.setZero();
}

void zKinematicController::updateAction(btCollisionWorld* collisionWorld, btScalar seconds) {
    // Bullet has two modes. One takes the walk as a distance for each step, and the other as a velocity for a time, but
    // skips the whole step, gravity included, when that velocity is zero.
    m_useWalkDirection = m_walkDirection.fuzzyZero();
    m_velocityTimeInterval = MAX_ZFLOAT;
    preStep(collisionWorld);
    playerStep(collisionWorld, seconds);
    owner.setWorldTransform(m_ghostObject->getWorldTransform());
}

void zKinematicController::setLinearVelocity(const btVector3& velocity) {
    btKinematicCharacterController::setLinearVelocity(velocity);
    // Bullet leaves the old direction, by which it decides when to stop sliding along a wall.
    setWalkDirection(m_walkDirection);
}

bool zKinematicController::needsCollision(const btCollisionObject* first, const btCollisionObject* second) {
    return first && second && mayCollide(proxyOf(*first), proxyOf(*second));
}

} // namespace Zorvik

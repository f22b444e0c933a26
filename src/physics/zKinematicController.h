#pragma once

#include <BulletDynamics/Character/btKinematicCharacterController.h>

namespace Zorvik {

class Proxy;

/// Bullet's character controller, made to keep a walking velocity, in units a second, and to move its proxy's entity.
class zKinematicController final : public btKinematicCharacterController {
public:
    /// It has no gravity at first.
    zKinematicController(Proxy& owner, btPairCachingGhostObject& ghost, btConvexShape& shape, const btVector3& up);

    void updateAction(btCollisionWorld* collisionWorld, btScalar seconds) override;

    /// The part along the up vector is a jump or a fall.
    void setLinearVelocity(const btVector3& velocity) override;

    /// Unlike `setUp`, leaves the ghost as it is.
    void overwriteUp(const btVector3& up) { m_up = up; }

private:
    bool needsCollision(const btCollisionObject* first, const btCollisionObject* second) override;

    Proxy& owner;
};

} // namespace Zorvik

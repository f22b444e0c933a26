#pragma once

#include "physics/joints/Joint.h"

namespace Zorvik {

/// The first body turns about its axis `ratio` times as fast as the second about its own, and the other way. Nothing
/// holds the bodies in place. The axes are in the space of each body. Needs both bodies.
class GearJoint : public Joint {
public:
    GearJoint(World& world, Entity& a, Entity& b, const Vector3& axisA, const Vector3& axisB, float ratio,
              bool connectedCollisions)
        : Joint(world, a, b, connectedCollisions), axisA(axisA), axisB(axisB), ratio(ratio) {}

private:
    std::unique_ptr<btTypedConstraint> createConstraint(btRigidBody* bodyA, btRigidBody* bodyB) override;

    Vector3 axisA;
    Vector3 axisB;
    float ratio;
};

} // namespace Zorvik

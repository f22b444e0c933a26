#pragma once

#include "physics/joints/Joint.h"

namespace Zorvik {

/// The bodies share a point. The accessors' pivots are in the space of each body, and grow with its entity.
class BallJoint : public Joint {
public:
    BallJoint(World& world, Entity& a, Entity& b, const Vector3& worldPivot, bool connectedCollisions);
    BallJoint(World& world, Entity& a, Entity& b, const Vector3& pivotInA, const Vector3& pivotInB,
              bool connectedCollisions);

    void setPivot(const Vector3& pivot);
    void setPivot1(const Vector3& pivot) { movePivot(A, pivot); }
    void setPivot2(const Vector3& pivot) { movePivot(B, pivot); }
    [[nodiscard]] Vector3 getPivot1() const { return pivots[A]; }
    [[nodiscard]] Vector3 getPivot2() const { return pivots[B]; }

    /// Rebuilds.
    void refresh() override;

private:
    std::unique_ptr<btTypedConstraint> createConstraint(btRigidBody* bodyA, btRigidBody* bodyB) override;
    void movePivot(Side side, const Vector3& pivot);

    Vector3 pivots[2];
    Vector3 pivotScales[2] = {Vector3::ONE, Vector3::ONE}; ///< The scale ratios for which `pivots` hold.
};

} // namespace Zorvik

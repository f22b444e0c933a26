#pragma once

#include "physics/joints/Joint.h"
#include "physics/joints/Motors.h"

class btHingeConstraint;
class btTransform;

namespace Zorvik {

/// The bodies turn about one axis. Pivots are points of the world, but axes are in the space of each body.
/// A rebuild loses the limits and `setAngularOnly`.
class HingeJoint : public Joint {
public:
    HingeJoint(World& world, Entity& a, Entity& b, const Vector3& pivot1, const Vector3& pivot2, const Vector3& axis1,
               const Vector3& axis2, bool connectedCollisions);

    /// Only keeps the axes parallel, and lets the pivots part.
    void setAngularOnly(bool angularOnly);
    [[nodiscard]] bool getAngularOnly() const;

    [[nodiscard]] float getAngle() const;

    /// The hinge turns freely while the lower limit is above the upper one, as it is at first.
    void setLowerAngLimit(float angle);
    [[nodiscard]] float getLowerAngLimit() const;
    void setUpperAngLimit(float angle);
    [[nodiscard]] float getUpperAngLimit() const;

    void setSoftness(float value) { setFactor(softness, value); }
    [[nodiscard]] float getSoftness() const { return softness; }
    void setBiasFactor(float value) { setFactor(biasFactor, value); }
    [[nodiscard]] float getBiasFactor() const { return biasFactor; }
    void setRelaxationFactor(float value) { setFactor(relaxationFactor, value); }
    [[nodiscard]] float getRelaxationFactor() const { return relaxationFactor; }

    /// Takes the axis for the first body, and fits the second body's frame to where the bodies are now.
    void setAxis(const Vector3& axis);
    void setAxis1(const Vector3& axis) { turnFrame(A, axis); }
    void setAxis2(const Vector3& axis) { turnFrame(B, axis); }
    [[nodiscard]] Vector3 getAxis1() const { return axes[A]; }
    [[nodiscard]] Vector3 getAxis2() const { return axes[B]; }

    /// The getters answer the points as they were given, or found after a change of scale.
    void setPivot(const Vector3& pivot);
    void setPivot1(const Vector3& pivot) { moveFrame(A, pivot); }
    void setPivot2(const Vector3& pivot) { moveFrame(B, pivot); }
    [[nodiscard]] Vector3 getPivot1() const { return worldPivots[A]; }
    [[nodiscard]] Vector3 getPivot2() const { return worldPivots[B]; }

    /// Moves the pivots without a rebuild.
    void refresh() override;

    HingeAngularMotor angularmotor{*this};

private:
    std::unique_ptr<btTypedConstraint> createConstraint(btRigidBody* bodyA, btRigidBody* bodyB) override;
    [[nodiscard]] btHingeConstraint* hinge() const;
    [[nodiscard]] btTransform& getFrame(Side side) const;
    void storePivot(Side side, const Vector3& pivot);
    void moveFrame(Side side, const Vector3& pivot);
    void turnFrame(Side side, const Vector3& axis);
    void setFactor(float& factor, float value);
    void setLimits(float lower, float upper);

    Vector3 worldPivots[2];
    Vector3 bodyPivots[2];
    Vector3 axes[2];
    float softness = 0.9f;
    float biasFactor = 0.3f;
    float relaxationFactor = 1.0f;
};

} // namespace Zorvik

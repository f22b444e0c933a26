#pragma once

#include "physics/joints/Joint.h"
#include "physics/joints/Motors.h"

namespace Zorvik {

/// The bodies share a point, swing within a cone and twist about its axis. That axis is the world's X at the time the
/// joint was made or an entity last scaled. Every setting outlasts a rebuild.
class ConeTwistJoint : public Joint {
public:
    /// The pivot is a point of the world. The axes have no effect, and scripts rely on that.
    ConeTwistJoint(World& world, Entity& a, Entity& b, const Vector3& pivot, const Vector3& axis1, const Vector3& axis2,
                   bool connectedCollisions);

    void setAngularOnly(bool value) { change(angularOnly, value); }
    [[nodiscard]] bool getAngularOnly() const { return angularOnly; }

    /// Both as they were at the start of the last step. The angle has no sign.
    [[nodiscard]] float getTwistAngle() const;
    [[nodiscard]] bool isPastSwingLimit() const;

    /// How far the joint turns either way: about the frame's Z, about its Y, and about its X.
    void setSwingSpan1(float angle) { change(swingSpan1, angle); }
    [[nodiscard]] float getSwingSpan1() const { return swingSpan1; }
    void setSwingSpan2(float angle) { change(swingSpan2, angle); }
    [[nodiscard]] float getSwingSpan2() const { return swingSpan2; }
    void setTwistSpan(float angle) { change(twistSpan, angle); }
    [[nodiscard]] float getTwistSpan() const { return twistSpan; }

    void setSoftness(float value) { change(softness, value); }
    [[nodiscard]] float getSoftness() const { return softness; }
    void setBiasFactor(float value) { change(biasFactor, value); }
    [[nodiscard]] float getBiasFactor() const { return biasFactor; }
    void setRelaxationFactor(float value) { change(relaxationFactor, value); }
    [[nodiscard]] float getRelaxationFactor() const { return relaxationFactor; }
    void setDamping(float value) { change(damping, value); }
    [[nodiscard]] float getDamping() const { return damping; }

    /// Rebuilds, with the present pose as the middle of the cone.
    void refresh() override;

    ConeTwistAngularMotor angularmotor{*this};

private:
    std::unique_ptr<btTypedConstraint> createConstraint(btRigidBody* bodyA, btRigidBody* bodyB) override;
    [[nodiscard]] btConeTwistConstraint* coneTwist() const;
    void applyTo(btConeTwistConstraint& target) const;

    template <class Value>
    void change(Value& setting, Value value) {
        if (!coneTwist())
            return;
        setting = value;
        applyTo(*coneTwist());
    }

    Transform frames[2];
    bool angularOnly = false;
    float softness = 1.0f;
    float biasFactor = 0.3f;
    float relaxationFactor = 1.0f;
    float damping = 0.01f;
    float swingSpan1 = MAX_ZFLOAT;
    float swingSpan2 = MAX_ZFLOAT;
    float twistSpan = MAX_ZFLOAT;
};

} // namespace Zorvik

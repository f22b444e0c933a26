#pragma once

#include "physics/joints/Joint.h"
#include "physics/joints/Motors.h"

class btSliderConstraint;

namespace Zorvik {

/// The bodies slide along one axis and may turn about it. Pivots and axes are in the space of each body and don't
/// follow its scale. An axis along X counts as +X, whichever way it points.
class SliderJoint : public Joint {
public:
    /// These live in the constraint, so a rebuild loses them. A lower limit above the upper one leaves the motion free,
    /// as sliding is at first; turning is locked at first. `Dir` is for motion within the limits, `Lim` at a limit, and
    /// `Ortho` against the axis.
    enum class Parameter {
        // clang-format off
        LowerLinLimit, UpperLinLimit, LowerAngLimit, UpperAngLimit,
        SoftnessDirLin, BouncinessDirLin, DampingDirLin,
        SoftnessDirAng, BouncinessDirAng, DampingDirAng,
        SoftnessLimLin, BouncinessLimLin, DampingLimLin,
        SoftnessLimAng, BouncinessLimAng, DampingLimAng,
        SoftnessOrthoLin, BouncinessOrthoLin, DampingOrthoLin,
        SoftnessOrthoAng, BouncinessOrthoAng, DampingOrthoAng,
        // clang-format on
    };

    SliderJoint(World& world, Entity& a, Entity& b, const Vector3& pivotInA, const Vector3& pivotInB,
                const Vector3& axis, bool connectedCollisions);

    void set(Parameter parameter, float value);
    [[nodiscard]] float get(Parameter parameter) const;

    /// Both as they were at the start of the last step.
    [[nodiscard]] float getDistance() const;
    [[nodiscard]] float getAngle() const;

    void setAxis(const Vector3& axis);
    void setAxis1(const Vector3& axis) { change(axes[A], axis); }
    void setAxis2(const Vector3& axis) { change(axes[B], axis); }
    [[nodiscard]] Vector3 getAxis1() const { return axes[A]; }
    [[nodiscard]] Vector3 getAxis2() const { return axes[B]; }

    void setPivot(const Vector3& pivot);
    void setPivot1(const Vector3& pivot) { change(pivots[A], pivot); }
    void setPivot2(const Vector3& pivot) { change(pivots[B], pivot); }
    [[nodiscard]] Vector3 getPivot1() const { return pivots[A]; }
    [[nodiscard]] Vector3 getPivot2() const { return pivots[B]; }

    SliderAngularMotor angularmotor{*this};
    SliderLinearMotor linearmotor{*this};

private:
    std::unique_ptr<btTypedConstraint> createConstraint(btRigidBody* bodyA, btRigidBody* bodyB) override;
    [[nodiscard]] btSliderConstraint* slider() const;
    [[nodiscard]] Transform buildFrame(Side side) const;
    void change(Vector3& setting, const Vector3& value);

    Vector3 pivots[2];
    Vector3 axes[2];
};

} // namespace Zorvik

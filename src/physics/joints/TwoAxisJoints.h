#pragma once

#include "physics/joints/Joint.h"
#include "physics/joints/Motors.h"

class btHinge2Constraint;
class btUniversalConstraint;

namespace Zorvik {

/// A joint that turns about two axes at right angles through an anchor, all given in the world. The first axis is
/// fixed in the first body and the second in the second. Needs both bodies.
///
/// The angular limits outlast a rebuild. Their `dof` is 0 for the second axis and 1 for the first, which is the other
/// way round from the motors; setters ignore any other, and getters answer 0.
class TwoAxisJoint : public Joint {
public:
    /// A lower limit above the upper one leaves the rotation free.
    void setLowerAngLimit(float angle, uint32_t dof) { setLimit(&Range::lower, angle, dof); }
    [[nodiscard]] float getLowerAngLimit(uint32_t dof) const { return dof < DOF_COUNT ? limits[dof].lower : 0.0f; }
    void setUpperAngLimit(float angle, uint32_t dof) { setLimit(&Range::upper, angle, dof); }
    [[nodiscard]] float getUpperAngLimit(uint32_t dof) const { return dof < DOF_COUNT ? limits[dof].upper : 0.0f; }

    /// Setting either axis makes the present pose the one at which both angles are 0.
    void setAxis1(const Vector3& axis) { setAxis(axis1, axis); }
    [[nodiscard]] Vector3 getAxis1() const { return axis1; }
    void setAxis2(const Vector3& axis) { setAxis(axis2, axis); }
    [[nodiscard]] Vector3 getAxis2() const { return axis2; }

    /// As it was given, or found after a change of scale.
    [[nodiscard]] Vector3 getPivot() const { return anchor; }

    /// Follows the scale of the first entity only.
    void refresh() override;

protected:
    static constexpr uint32_t DOF_COUNT = 2;

    struct Range {
        float lower;
        float upper;
    };

    TwoAxisJoint(World& world, Entity& a, Entity& b, const Vector3& anchor, const Vector3& axis1, const Vector3& axis2,
                 bool connectedCollisions, Range aboutAxis2, Range aboutAxis1);

    /// Each brings the constraint, which must exist, up to date with the stored values.
    virtual void applyLimits(btTypedConstraint& target) const = 0;
    virtual void applyAxes() = 0;
    virtual void applyAnchor() = 0;

    template <class Constraint>
    [[nodiscard]] std::unique_ptr<Constraint> build(btRigidBody* bodyA, btRigidBody* bodyB) const;

    Range limits[DOF_COUNT];

private:
    void setLimit(float Range::*end, float angle, uint32_t dof);
    void setAxis(Vector3& stored, const Vector3& axis);

    Vector3 anchor;
    Vector3 axis1;
    Vector3 axis2;
};

/// A wheel: it steers about the first axis, is sprung along it, and spins about the second. At first the spin is free
/// and the steering goes an eighth of a turn either way. A change of scale rebuilds it.
class SpringHingeJoint : public TwoAxisJoint {
public:
    SpringHingeJoint(World& world, Entity& a, Entity& b, const Vector3& anchor, const Vector3& axis1,
                     const Vector3& axis2, bool connectedCollisions);

    /// Both as they were at the start of the last step.
    [[nodiscard]] float getAngle1() const;
    [[nodiscard]] float getAngle2() const;

    /// The travel of the suspension, which a rebuild sets back to 1 either way.
    void setLowerLinLimit(float distance);
    [[nodiscard]] float getLowerLinLimit() const;
    void setUpperLinLimit(float distance);
    [[nodiscard]] float getUpperLinLimit() const;

    void enableSuspension() { setSuspension({true, suspension.stiffness, suspension.damping}); }
    void disableSuspension() { setSuspension({false, suspension.stiffness, suspension.damping}); }
    [[nodiscard]] bool suspensionEnabled() const { return suspension.enabled; }

    void setSuspensionStiffness(float value) { setSuspension({suspension.enabled, value, suspension.damping}); }
    [[nodiscard]] float getSuspensionStiffness() const { return suspension.stiffness; }
    void setSuspensionDamping(float value) { setSuspension({suspension.enabled, suspension.stiffness, value}); }
    [[nodiscard]] float getSuspensionDamping() const { return suspension.damping; }

    /// Makes the present position the one that the spring pulls towards.
    void setSuspensionEquilibriumPoint();

    SpringHingeAngularMotor angularmotor{*this};

private:
    struct Suspension {
        bool enabled = true;
        float stiffness = TAU * TAU;
        float damping = 0.01f;
    };

    std::unique_ptr<btTypedConstraint> createConstraint(btRigidBody* bodyA, btRigidBody* bodyB) override;
    void applyLimits(btTypedConstraint& target) const override;
    void applyAxes() override;
    void applyAnchor() override { rebuild(); }
    [[nodiscard]] btHinge2Constraint* hinge2() const;
    void setSuspension(const Suspension& settings);
    void applySuspension(btHinge2Constraint& target) const;

    Suspension suspension;
};

/// A cardan joint. At first it turns nearly half a turn either way about the first axis, and nearly a quarter about
/// the second. A change of scale moves the anchor without a rebuild.
class UniversalJoint : public TwoAxisJoint {
public:
    UniversalJoint(World& world, Entity& a, Entity& b, const Vector3& anchor, const Vector3& axis1,
                   const Vector3& axis2, bool connectedCollisions);

    /// Both as they were at the start of the last step.
    [[nodiscard]] float getAngle1() const;
    [[nodiscard]] float getAngle2() const;

    UniversalAngularMotor angularmotor{*this};

private:
    std::unique_ptr<btTypedConstraint> createConstraint(btRigidBody* bodyA, btRigidBody* bodyB) override;
    void applyLimits(btTypedConstraint& target) const override;
    void applyAxes() override;
    void applyAnchor() override;
    [[nodiscard]] btUniversalConstraint* universal() const;
};

} // namespace Zorvik

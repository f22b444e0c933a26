#pragma once

#include "physics/joints/Joint.h"
#include "physics/joints/Motors.h"

class btGeneric6DofConstraint;
class btGeneric6DofSpringConstraint;
class btRotationalLimitMotor;
class btTranslationalLimitMotor;

namespace Zorvik {

/// A joint whose three translations and three rotations can each be locked, limited or free. Needs both bodies.
///
/// Its frame lies at the first entity, with X along the line between the two if that runs along a world axis.
/// A `dof` is 0, 1 or 2 for the frame's X, Y or Z; setters ignore any other, and getters answer 0. A lower limit above
/// the upper one leaves the motion free. At first the translations are locked and the rotations free.
class SixDofJoint : public Joint {
public:
    void setLowerAngLimit(float angle, uint32_t dof);
    [[nodiscard]] float getLowerAngLimit(uint32_t dof) const;
    void setUpperAngLimit(float angle, uint32_t dof);
    [[nodiscard]] float getUpperAngLimit(uint32_t dof) const;

    void setLowerLinLimit(float distance, uint32_t dof);
    [[nodiscard]] float getLowerLinLimit(uint32_t dof) const;
    void setUpperLinLimit(float distance, uint32_t dof);
    [[nodiscard]] float getUpperLinLimit(uint32_t dof) const;

protected:
    static constexpr uint32_t AXIS_COUNT = 3;

    SixDofJoint(World& world, Entity& a, Entity& b, bool connectedCollisions);

    /// Each is null without a constraint, or for a `dof` out of range.
    [[nodiscard]] btGeneric6DofConstraint* sixDof(uint32_t dof = 0) const;
    [[nodiscard]] btRotationalLimitMotor* rotation(uint32_t dof) const;
    [[nodiscard]] btTranslationalLimitMotor* translations(uint32_t dof = 0) const;

    template <class Constraint>
    [[nodiscard]] std::unique_ptr<Constraint> build(btRigidBody* bodyA, btRigidBody* bodyB) const;

private:
    void buildFrames(const Vector3& fromAToB);

    Transform frames[2];
};

/// Six degrees of freedom with a motor on each.
class GenericJoint : public SixDofJoint {
public:
    GenericJoint(World& world, Entity& a, Entity& b, bool connectedCollisions)
        : SixDofJoint(world, a, b, connectedCollisions) {}

    /// Both as they were at the start of the last step.
    [[nodiscard]] float getAngle(uint32_t dof) const;
    [[nodiscard]] float getDistance(uint32_t dof) const;

    void setSoftnessLin(float value);
    [[nodiscard]] float getSoftnessLin() const;
    void setDampingLin(float value);
    [[nodiscard]] float getDampingLin() const;
    void setBouncinessLin(float value);
    [[nodiscard]] float getBouncinessLin() const;

    void setSoftnessAng(float value, uint32_t dof);
    [[nodiscard]] float getSoftnessAng(uint32_t dof) const;
    void setDampingAng(float value, uint32_t dof);
    [[nodiscard]] float getDampingAng(uint32_t dof) const;
    void setBouncinessAng(float value, uint32_t dof);
    [[nodiscard]] float getBouncinessAng(uint32_t dof) const;

    /// An axis of rotation, in the world.
    [[nodiscard]] Vector3 getAxis(uint32_t dof) const;

    /// Takes a frame with these axes of the world as its Z and Y. It lies at the world's origin, which is then the
    /// point that the bodies turn about.
    void setAxis(const Vector3& z, const Vector3& y);

    /// The same, with `axis` and `getAxis(1)` for `dof` 0, and with `getAxis(0)` and `axis` for `dof` 1.
    void setAxis(const Vector3& axis, uint32_t dof);

    GenericAngularMotor angularmotor{*this};
    GenericLinearMotor linearmotor{*this};

private:
    std::unique_ptr<btTypedConstraint> createConstraint(btRigidBody* bodyA, btRigidBody* bodyB) override;
};

/// Six degrees of freedom with a spring on each. The springs start enabled, but without stiffness, and act only where
/// the limits leave room.
class SpringJoint : public SixDofJoint {
public:
    enum class Motion { Linear, Angular };

    struct SpringProps {
        bool enabled = false;
        float stiffness = 0.0f;
        float damping = 0.0f;
    };

    SpringJoint(World& world, Entity& a, Entity& b, bool connectedCollisions)
        : SixDofJoint(world, a, b, connectedCollisions) {}

    [[nodiscard]] SpringProps getSpring(Motion motion, uint32_t dof) const;

    void enableSpring(Motion motion, uint32_t dof, bool on) { change(motion, dof, &SpringProps::enabled, on); }
    void setStiffness(Motion motion, uint32_t dof, float value) { change(motion, dof, &SpringProps::stiffness, value); }

    /// From 0 to 1, where 1 is no damping.
    void setDamping(Motion motion, uint32_t dof, float value) { change(motion, dof, &SpringProps::damping, value); }

    /// Makes the present position the one that the spring pulls towards.
    void setEquilibriumPoint(Motion motion, uint32_t dof);

private:
    std::unique_ptr<btTypedConstraint> createConstraint(btRigidBody* bodyA, btRigidBody* bodyB) override;
    [[nodiscard]] static int indexOf(Motion motion, uint32_t dof);
    void resetSprings(btGeneric6DofSpringConstraint& target);
    void setSpring(Motion motion, uint32_t dof, const SpringProps& props);

    template <class Value>
    void change(Motion motion, uint32_t dof, Value SpringProps::*field, Value value) {
        SpringProps props = getSpring(motion, dof);
        props.*field = value;
        setSpring(motion, dof, props);
    }

    SpringProps springs[2 * AXIS_COUNT];
};

} // namespace Zorvik

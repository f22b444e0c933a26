#pragma once

#include "core/math/Quaternion.h"

class btConeTwistConstraint;
class btTypedConstraint;

namespace Zorvik {

class Joint;

/// Drives one or more degrees of freedom of a joint towards a speed, with a bounded force. It is a part of its joint,
/// and its settings live in the joint's constraint: a rebuild loses them. It doesn't wake sleeping bodies.
class SpeedMotor {
public:
    /// What Bullet keeps for one degree of freedom, in its own units.
    struct Settings {
        bool enabled = false;
        float targetSpeed = 0.0f;
        float maxForce = 0.0f;
    };

    /// What tells one kind of motor from another.
    struct Drive {
        Settings (*read)(btTypedConstraint& constraint, uint32_t dof);
        void (*write)(btTypedConstraint& constraint, uint32_t dof, const Settings& settings);
        float forceScale = 1.0f;       ///< Bullet gets the maximum force times this.
        uint32_t lastDof = UINT32_MAX; ///< Setters ignore a higher one, and getters answer 0.
    };

    SpeedMotor(const SpeedMotor&) = delete;
    SpeedMotor& operator=(const SpeedMotor&) = delete;

    void enable(uint32_t dof = 0) { set(&Settings::enabled, true, dof); }
    void disable(uint32_t dof = 0) { set(&Settings::enabled, false, dof); }
    [[nodiscard]] bool enabled(uint32_t dof = 0) const { return read(dof).enabled; }

    void setTargetSpeed(float speed, uint32_t dof = 0) { set(&Settings::targetSpeed, speed, dof); }
    [[nodiscard]] float getTargetSpeed(uint32_t dof = 0) const { return read(dof).targetSpeed; }

    void setMaxForce(float force, uint32_t dof = 0) { set(&Settings::maxForce, force * drive.forceScale, dof); }
    [[nodiscard]] float getMaxForce(uint32_t dof = 0) const { return read(dof).maxForce / drive.forceScale; }

protected:
    SpeedMotor(const Joint& joint, const Drive& drive) : joint(joint), drive(drive) {}

private:
    [[nodiscard]] Settings read(uint32_t dof) const;
    void write(uint32_t dof, const Settings& settings);

    template <class Value>
    void set(Value Settings::*field, Value value, uint32_t dof) {
        Settings settings = read(dof);
        settings.*field = value;
        write(dof, settings);
    }

    const Joint& joint;
    const Drive& drive;
};

/// Turns about the frame's X, Y and Z. A maximum force of 1 is a torque of 60 N m.
struct GenericAngularMotor : SpeedMotor {
    explicit GenericAngularMotor(const Joint& joint);
};

/// Moves along the frame's X, Y and Z. The maximum force is in newtons.
struct GenericLinearMotor : SpeedMotor {
    explicit GenericLinearMotor(const Joint& joint);
};

/// The maximum force is the impulse of one step: 1 is a torque of 60 N m.
struct HingeAngularMotor : SpeedMotor {
    explicit HingeAngularMotor(const Joint& joint);
};

/// A maximum force of 60 is a torque of 1 N m.
struct SliderAngularMotor : SpeedMotor {
    explicit SliderAngularMotor(const Joint& joint);
};

/// A maximum force of 60 is 1 N.
struct SliderLinearMotor : SpeedMotor {
    explicit SliderLinearMotor(const Joint& joint);
};

/// Degree of freedom 0 steers about the first axis; any other spins about the second. The maximum force is in N m.
struct SpringHingeAngularMotor : SpeedMotor {
    explicit SpringHingeAngularMotor(const Joint& joint);
};

/// Degree of freedom 0 turns about the first axis, and any other about the second. The maximum force is in N m.
struct UniversalAngularMotor : SpeedMotor {
    explicit UniversalAngularMotor(const Joint& joint);
};

/// Turns a cone-twist joint towards a rotation. A rebuild loses the target, but not the other settings.
class ConeTwistAngularMotor {
public:
    explicit ConeTwistAngularMotor(const Joint& joint) : joint(joint) {}
    ConeTwistAngularMotor(const ConeTwistAngularMotor&) = delete;
    ConeTwistAngularMotor& operator=(const ConeTwistAngularMotor&) = delete;

    void enable() { change(true, maxImpulse); }
    void disable() { change(false, maxImpulse); }
    [[nodiscard]] bool enabled() const { return isEnabled; }

    void setMaxForce(float impulse) { change(isEnabled, impulse); }
    [[nodiscard]] float getMaxForce() const { return maxImpulse; }

    /// The rotation of the first body relative to the second. Its components are scaled by `dt` over the length of
    /// a step, so `dt` is best given as one step. A target that comes to zero is ignored.
    void setTargetRotation(const Quaternion& rotation, float dt);

    /// Writes the stored settings into a constraint.
    void applyTo(btConeTwistConstraint& constraint) const;

private:
    void change(bool enabled, float impulse);

    const Joint& joint;
    bool isEnabled = false;
    float maxImpulse = 0.0f;
};

} // namespace Zorvik

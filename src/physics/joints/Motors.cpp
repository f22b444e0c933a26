/*
 * Reads and writes the motor settings that Bullet keeps inside its constraints. A `SpeedMotor` is
 * bound to a constant `Drive`, a pair of functions that knows where one type of constraint holds
 * its settings, and it asks the joint for the constraint on each call, so it never holds a pointer
 * that a rebuild has made stale. Changing one setting reads all three, replaces one and writes all
 * three back. The cone-twist motor works differently: it stores its switch and impulse itself, so
 * that they can be written into a new constraint.
 */
#include "physics/joints/Motors.h"

#include "physics/BulletMath.h"
#include "physics/World.h"
#include "physics/joints/Joint.h"

#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>
#include <BulletDynamics/ConstraintSolver/btHinge2Constraint.h>
#include <BulletDynamics/ConstraintSolver/btHingeConstraint.h>
#include <BulletDynamics/ConstraintSolver/btSliderConstraint.h>
#include <BulletDynamics/ConstraintSolver/btUniversalConstraint.h>

namespace Zorvik {

namespace {

using Drive = SpeedMotor::Drive;
using Settings = SpeedMotor::Settings;

// Unscoped on purpose of use: the values convert to the indices 0, 1 and 2 that Bullet expects,
// and Z also serves as the `lastDof` of the generic drives.
enum Axis { X, Y, Z };

/// Half of a turn that is too small to see, but is not lost in rounding.
constexpr float NUDGE = 1e-5f;

/// For the constraints that have a record for each axis of rotation, which `locate` picks.
template <auto locate>
constexpr Drive rotationalDrive(float forceScale = 1.0f, uint32_t lastDof = UINT32_MAX) {
    // The lambdas must capture nothing to convert to the plain function pointers in `Drive`, so
    // `locate` comes in as a template argument. `auto` lets the same code serve both of Bullet's
    // record types, which share these field names.
    return {
        [](btTypedConstraint& constraint, uint32_t dof) {
            const auto* motor = locate(constraint, dof);
            return Settings{motor->m_enableMotor, motor->m_targetVelocity, motor->m_maxMotorForce};
        },
        [](btTypedConstraint& constraint, uint32_t dof, const Settings& settings) {
            auto* motor = locate(constraint, dof);
            motor->m_enableMotor = settings.enabled;
            motor->m_targetVelocity = settings.targetSpeed;
            motor->m_maxMotorForce = settings.maxForce;
        },
        forceScale,
        lastDof,
    };
}

/// For the constraints that have a getter and a setter for each setting.
template <class Constraint, auto getEnabled, auto setEnabled, auto getSpeed, auto setSpeed, auto getForce,
          auto setForce>
constexpr Drive accessorDrive(float forceScale = 1.0f) {
    // The degree of freedom is ignored and `lastDof` stays at its maximum, so any number reaches
    // the same motor: `enable(5)` does what `enable(0)` does.
    return {
        [](btTypedConstraint& constraint, uint32_t) {
            // The cast isn't checked at run time. It holds because a motor is paired with the
            // drive for its own joint's type of constraint, and a new pairing has to keep to that.
            auto& typed = static_cast<Constraint&>(constraint);
            return Settings{(typed.*getEnabled)(), (typed.*getSpeed)(), (typed.*getForce)()};
        },
        [](btTypedConstraint& constraint, uint32_t, const Settings& settings) {
            auto& typed = static_cast<Constraint&>(constraint);
            (typed.*setEnabled)(settings.enabled);
            (typed.*setSpeed)(settings.targetSpeed);
            (typed.*setForce)(settings.maxForce);
        },
        forceScale,
    };
}

btRotationalLimitMotor* genericRotation(btTypedConstraint& constraint, uint32_t dof) {
    return static_cast<btGeneric6DofConstraint&>(constraint).getRotationalLimitMotor(static_cast<int>(dof));
}

// Bullet builds this constraint's frame with the first axis as Z and the second as X, hence the
// mapping. Any `dof` but 0 falls to X, so the index stays in range without a `lastDof`.
btRotationalLimitMotor2* springHingeRotation(btTypedConstraint& constraint, uint32_t dof) {
    return static_cast<btHinge2Constraint&>(constraint).getRotationalLimitMotor(dof == 0 ? Z : X);
}

// Here Bullet puts the second axis on Y, not on X as for the spring hinge.
btRotationalLimitMotor* universalRotation(btTypedConstraint& constraint, uint32_t dof) {
    return static_cast<btUniversalConstraint&>(constraint).getRotationalLimitMotor(dof == 0 ? Z : Y);
}

// The three translations share one record with an array for each setting, so `rotationalDrive`
// doesn't fit. `dof` indexes those arrays unchecked and must be 0 to 2, which `lastDof` in
// `GENERIC_LINEAR` ensures.
Settings readTranslation(btTypedConstraint& constraint, uint32_t dof) {
    const auto* motor = static_cast<btGeneric6DofConstraint&>(constraint).getTranslationalLimitMotor();
    return {motor->m_enableMotor[dof], motor->m_targetVelocity[dof], motor->m_maxMotorForce[dof]};
}

void writeTranslation(btTypedConstraint& constraint, uint32_t dof, const Settings& settings) {
    auto* motor = static_cast<btGeneric6DofConstraint&>(constraint).getTranslationalLimitMotor();
    motor->m_enableMotor[dof] = settings.enabled;
    motor->m_targetVelocity[dof] = settings.targetSpeed;
    motor->m_maxMotorForce[dof] = settings.maxForce;
}

using Hinge = btHingeConstraint;
using Slider = btSliderConstraint;

// The force scales differ from type to type, and the values in scripts are tuned to them.
constexpr Drive GENERIC_ANGULAR = rotationalDrive<genericRotation>(1.0f / World::STEP, Z);
constexpr Drive GENERIC_LINEAR = {readTranslation, writeTranslation, 1.0f, Z};
constexpr Drive SPRING_HINGE = rotationalDrive<springHingeRotation>();
constexpr Drive UNIVERSAL = rotationalDrive<universalRotation>();
// Bullet takes an impulse here, and the scale of 1 passes the script's value on unchanged.
constexpr Drive HINGE =
    accessorDrive<Hinge, &Hinge::getEnableAngularMotor, &Hinge::enableMotor, &Hinge::getMotorTargetVelocity,
                  &Hinge::setMotorTargetVelocity, &Hinge::getMaxMotorImpulse, &Hinge::setMaxMotorImpulse>();
// Scaled by the step on the way in and back on the way out: with a step of 1/60,
// `setMaxForce(120)` stores 2, and `getMaxForce` gives 120 again.
constexpr Drive SLIDER_ANGULAR =
    accessorDrive<Slider, &Slider::getPoweredAngMotor, &Slider::setPoweredAngMotor, &Slider::getTargetAngMotorVelocity,
                  &Slider::setTargetAngMotorVelocity, &Slider::getMaxAngMotorForce, &Slider::setMaxAngMotorForce>(
        World::STEP);
constexpr Drive SLIDER_LINEAR =
    accessorDrive<Slider, &Slider::getPoweredLinMotor, &Slider::setPoweredLinMotor, &Slider::getTargetLinMotorVelocity,
                  &Slider::setTargetLinMotorVelocity, &Slider::getMaxLinMotorForce, &Slider::setMaxLinMotorForce>(
        World::STEP);

} // namespace

SpeedMotor::Settings SpeedMotor::read(uint32_t dof) const {
    btTypedConstraint* constraint = joint.getConstraint();
    // Without a constraint, or past `lastDof`, the answer is a disabled motor with zeros. `write`
    // makes the same test, so a setter called then has no effect and isn't remembered for later.
    return constraint && dof <= drive.lastDof ? drive.read(*constraint, dof) : Settings();
}

void SpeedMotor::write(uint32_t dof, const Settings& settings) {
    if (btTypedConstraint* constraint = joint.getConstraint(); constraint && dof <= drive.lastDof)
        drive.write(*constraint, dof, settings);
}

// These constructors keep references and don't use the joint yet, so a motor can be a member that
// is initialised while its joint is still being constructed. The drives are constants with static
// storage and outlive the motors.
GenericAngularMotor::GenericAngularMotor(const Joint& joint) : SpeedMotor(joint, GENERIC_ANGULAR) {}
GenericLinearMotor::GenericLinearMotor(const Joint& joint) : SpeedMotor(joint, GENERIC_LINEAR) {}
HingeAngularMotor::HingeAngularMotor(const Joint& joint) : SpeedMotor(joint, HINGE) {}
SliderAngularMotor::SliderAngularMotor(const Joint& joint) : SpeedMotor(joint, SLIDER_ANGULAR) {}
SliderLinearMotor::SliderLinearMotor(const Joint& joint) : SpeedMotor(joint, SLIDER_LINEAR) {}
SpringHingeAngularMotor::SpringHingeAngularMotor(const Joint& joint) : SpeedMotor(joint, SPRING_HINGE) {}
UniversalAngularMotor::UniversalAngularMotor(const Joint& joint) : SpeedMotor(joint, UNIVERSAL) {}

void ConeTwistAngularMotor::setTargetRotation(const Quaternion& rotation, float dt) {
    auto* constraint = static_cast<btConeTwistConstraint*>(joint.getConstraint());
    const btQuaternion target = toBullet(rotation) * (dt / World::STEP);
    // A zero or non-finite quaternion describes no rotation, so the previous target stays. Half a
    // step for `dt` halves the components and makes the squared length of a unit quaternion 0.25,
    // which still passes.
    if (!constraint || !std::isfinite(target.length2()) || target.length2() < EPSILON)
        return;
    // Bullet's stored target is read back afterwards because finite input can still end as NaN.
    // The nudge turns by about 0.000035 radians, and its length is 1 to within float precision, so
    // it needs no normalising.
    constraint->setMotorTarget(target);

    // Bullet splits the target into a swing and a twist. Rounding can give either an angle but no axis, and so NaN.
    if (!std::isfinite(constraint->getMotorTarget().length2()))
        constraint->setMotorTarget(target * btQuaternion(NUDGE, NUDGE, NUDGE, 1.0f));
}

void ConeTwistAngularMotor::applyTo(btConeTwistConstraint& constraint) const {
    constraint.enableMotor(isEnabled);
    // In Bullet this setter also marks the strength as absolute, not as normalised by mass.
    constraint.setMaxMotorImpulse(maxImpulse);
}

void ConeTwistAngularMotor::change(bool enabled, float impulse) {
    auto* constraint = static_cast<btConeTwistConstraint*>(joint.getConstraint());
    // Returning before the fields are stored keeps them in step with the constraint: without one,
    // `enabled` and `getMaxForce` go on giving the old values.
    if (!constraint)
        return;
    isEnabled = enabled;
    maxImpulse = impulse;
    applyTo(*constraint);
}

} // namespace Zorvik

/*
 * Implements joints on Bullet's six-degree-of-freedom constraints, with the frames worked out once
 * from the entities' positions at construction. Accessors go through `sixDof`, `rotation` or
 * `translations`, which give null for a missing constraint or a bad `dof`, so that setters do
 * nothing and getters fall back to a default. Limits, softness, damping and axes live in the
 * constraint alone, and a new one built from the frames starts without them. The spring joint also
 * keeps a copy of its spring settings, which is reset along with each new constraint.
 */
#include "physics/joints/SixDofJoints.h"

#include "physics/BulletMath.h"
#include "physics/joints/JointFrames.h"
#include "scene/Entity.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpringConstraint.h>

#include <iterator>

namespace Zorvik {

namespace {

// Enabled, so that setting a stiffness is enough to make the spring pull. With a stiffness of 0 it
// exerts no force, and a damping of 1 takes nothing away.
constexpr SpringJoint::SpringProps SLACK_SPRING = {.enabled = true, .stiffness = 0.0f, .damping = 1.0f};

// `index` runs from 0 to 5, translations first. Bullet's springs work through the motor of their
// axis, so `enableSpring` switches that motor as well.
void writeSpring(btGeneric6DofSpringConstraint& constraint, int index, const SpringJoint::SpringProps& props) {
    constraint.setDamping(index, props.damping);
    constraint.setStiffness(index, props.stiffness);
    constraint.enableSpring(index, props.enabled);
}

} // namespace

// The offset is taken once, here. Moving the entities later doesn't change the frames that a
// rebuild uses.
SixDofJoint::SixDofJoint(World& world, Entity& a, Entity& b, bool connectedCollisions)
    : Joint(world, a, b, connectedCollisions) {
    buildFrames(b.get_position() - a.get_position());
}

void SixDofJoint::setLowerAngLimit(float angle, uint32_t dof) {
    if (auto* motor = rotation(dof))
        motor->m_loLimit = btNormalizeAngle(angle);
}

float SixDofJoint::getLowerAngLimit(uint32_t dof) const {
    const auto* motor = rotation(dof);
    return motor ? motor->m_loLimit : 0.0f;
}

void SixDofJoint::setUpperAngLimit(float angle, uint32_t dof) {
    if (auto* motor = rotation(dof))
        motor->m_hiLimit = btNormalizeAngle(angle);
}

float SixDofJoint::getUpperAngLimit(uint32_t dof) const {
    const auto* motor = rotation(dof);
    return motor ? motor->m_hiLimit : 0.0f;
}

// One record holds all three translations, so `dof` is used twice: `translations` checks its
// range, and then it picks the component. Distances are stored as given, and equal limits lock the
// axis.
void SixDofJoint::setLowerLinLimit(float distance, uint32_t dof) {
    if (auto* motor = translations(dof))
        motor->m_lowerLimit[dof] = distance;
}

float SixDofJoint::getLowerLinLimit(uint32_t dof) const {
    const auto* motor = translations(dof);
    return motor ? motor->m_lowerLimit[dof] : 0.0f;
}

void SixDofJoint::setUpperLinLimit(float distance, uint32_t dof) {
    if (auto* motor = translations(dof))
        motor->m_upperLimit[dof] = distance;
}

float SixDofJoint::getUpperLinLimit(uint32_t dof) const {
    const auto* motor = translations(dof);
    return motor ? motor->m_upperLimit[dof] : 0.0f;
}

// `dof` is unsigned, so a negative number from a caller turns into a huge one and is refused too.
btGeneric6DofConstraint* SixDofJoint::sixDof(uint32_t dof) const {
    return dof < AXIS_COUNT ? constraintAs<btGeneric6DofConstraint>() : nullptr;
}

// The check matters because Bullet returns the address of an array element without testing the
// index. The second `sixDof()` fetches the same constraint, using the default `dof` of 0.
btRotationalLimitMotor* SixDofJoint::rotation(uint32_t dof) const {
    return sixDof(dof) ? sixDof()->getRotationalLimitMotor(static_cast<int>(dof)) : nullptr;
}

btTranslationalLimitMotor* SixDofJoint::translations(uint32_t dof) const {
    return sixDof(dof) ? sixDof()->getTranslationalLimitMotor() : nullptr;
}

template <class Constraint>
std::unique_ptr<Constraint> SixDofJoint::build(btRigidBody* bodyA, btRigidBody* bodyB) const {
    constexpr bool USE_REFERENCE_FRAME_A = true;
    // Bullet's constructor takes references, so both bodies must exist before they are
    // dereferenced below.
    if (!bodyA || !bodyB)
        return nullptr;
    // With the flag set, Bullet measures the linear limits along the axes of the first body's
    // frame.
    return std::make_unique<Constraint>(*bodyA, *bodyB, toBullet(frames[A]), toBullet(frames[B]),
                                        USE_REFERENCE_FRAME_A);
}

void SixDofJoint::buildFrames(const Vector3& fromAToB) {
    // The line is taken as it is in both bodies' spaces, however they are turned. Scripts choose limits for that.
    const Quaternion basis = rotationOntoNegativeX(unitAxis(fromAToB));
    // Both frames share one basis, so the angles are zero while the bodies are turned alike. For
    // an offset of (0, 3, 0) the basis is a quarter turn that takes +Y onto -X and therefore X
    // onto +Y, which lays the frame's X along the line.
    frames[A] = {basis, Vector3::ZERO};
    // The second origin leads back to the first entity: with the offset (0, 3, 0) it is (0, -3, 0)
    // in the second body's space.
    frames[B] = {basis, -fromAToB};
}

float GenericJoint::getAngle(uint32_t dof) const {
    return sixDof(dof) ? sixDof()->getAngle(static_cast<int>(dof)) : 0.0f;
}

float GenericJoint::getDistance(uint32_t dof) const {
    return sixDof(dof) ? sixDof()->getRelativePivotPosition(static_cast<int>(dof)) : 0.0f;
}

// Softness, damping and bounciness have a single value for all three translations, so there is no
// `dof` here, unlike in the angular versions, where each rotation has its own record.
void GenericJoint::setSoftnessLin(float value) {
    if (auto* motor = translations())
        motor->m_limitSoftness = value;
}

float GenericJoint::getSoftnessLin() const {
    const auto* motor = translations();
    return motor ? motor->m_limitSoftness : 0.0f;
}

void GenericJoint::setDampingLin(float value) {
    if (auto* motor = translations())
        motor->m_damping = value;
}

float GenericJoint::getDampingLin() const {
    const auto* motor = translations();
    return motor ? motor->m_damping : 0.0f;
}

void GenericJoint::setBouncinessLin(float value) {
    if (auto* motor = translations())
        motor->m_restitution = value;
}

float GenericJoint::getBouncinessLin() const {
    const auto* motor = translations();
    return motor ? motor->m_restitution : 0.0f;
}

void GenericJoint::setSoftnessAng(float value, uint32_t dof) {
    if (auto* motor = rotation(dof))
        motor->m_limitSoftness = value;
}

float GenericJoint::getSoftnessAng(uint32_t dof) const {
    const auto* motor = rotation(dof);
    return motor ? motor->m_limitSoftness : 0.0f;
}

void GenericJoint::setDampingAng(float value, uint32_t dof) {
    if (auto* motor = rotation(dof))
        motor->m_damping = value;
}

float GenericJoint::getDampingAng(uint32_t dof) const {
    const auto* motor = rotation(dof);
    return motor ? motor->m_damping : 0.0f;
}

void GenericJoint::setBouncinessAng(float value, uint32_t dof) {
    if (auto* motor = rotation(dof))
        motor->m_bounce = value;
}

float GenericJoint::getBouncinessAng(uint32_t dof) const {
    const auto* motor = rotation(dof);
    return motor ? motor->m_bounce : 0.0f;
}

Vector3 GenericJoint::getAxis(uint32_t dof) const {
    return sixDof(dof) ? fromBullet(sixDof()->getAxis(static_cast<int>(dof))) : Vector3();
}

void GenericJoint::setAxis(const Vector3& z, const Vector3& y) {
    if (!sixDof())
        return;
    // Bullet builds the third axis from a cross product and needs these two at right angles. `z`
    // keeps its direction and `y` gives way: z = (0, 0, 1) with y = (0, 1, 1) becomes (0, 0, 1)
    // and (0, 1, 0).
    const AxisPair axes = perpendicularAxes(z, y);
    sixDof()->setAxis(toBullet(axes.first), toBullet(axes.second));
}

// The first argument of the other overload wins, so for `dof` 0 the new axis is kept exactly,
// while for `dof` 1 it is bent until it is perpendicular to `getAxis(0)`.
void GenericJoint::setAxis(const Vector3& axis, uint32_t dof) {
    if (dof == 0)
        setAxis(axis, getAxis(1));
    else if (dof == 1)
        setAxis(getAxis(0), axis);
}

std::unique_ptr<btTypedConstraint> GenericJoint::createConstraint(btRigidBody* bodyA, btRigidBody* bodyB) {
    return build<btGeneric6DofConstraint>(bodyA, bodyB);
}

// Answers from the stored copy and not from the constraint, so it also works without one.
SpringJoint::SpringProps SpringJoint::getSpring(Motion motion, uint32_t dof) const {
    return dof < AXIS_COUNT ? springs[indexOf(motion, dof)] : SpringProps();
}

void SpringJoint::setEquilibriumPoint(Motion motion, uint32_t dof) {
    // The point is kept in the constraint alone, so it has to be set again after a rebuild.
    if (sixDof(dof))
        constraintAs<btGeneric6DofSpringConstraint>()->setEquilibriumPoint(indexOf(motion, dof));
}

std::unique_ptr<btTypedConstraint> SpringJoint::createConstraint(btRigidBody* bodyA, btRigidBody* bodyB) {
    auto built = build<btGeneric6DofSpringConstraint>(bodyA, bodyB);
    // The joint doesn't hold the new constraint until this function has returned it, so
    // `constraintAs` can't find it yet and it is passed on directly.
    if (built)
        resetSprings(*built);
    return built;
}

// Linear 2 gives 2 and Angular 2 gives 3 + 2 = 5. The caller must check `dof` first, since Linear
// 3 would land on the first rotation.
int SpringJoint::indexOf(Motion motion, uint32_t dof) {
    return static_cast<int>(motion == Motion::Linear ? dof : AXIS_COUNT + dof);
}

void SpringJoint::resetSprings(btGeneric6DofSpringConstraint& target) {
    for (int index = 0; index < std::ssize(springs); ++index) {
        // The copy and the constraint are reset together, so that `getSpring` reports what Bullet
        // has. Values that a script set before a rebuild are lost here.
        springs[index] = SLACK_SPRING;
        writeSpring(target, index, SLACK_SPRING);
    }
}

void SpringJoint::setSpring(Motion motion, uint32_t dof, const SpringProps& props) {
    // Leaving before the copy is touched means that a change made without a constraint is dropped,
    // not kept for the next one.
    if (!sixDof(dof))
        return;
    const int index = indexOf(motion, dof);
    springs[index] = props;
    writeSpring(*constraintAs<btGeneric6DofSpringConstraint>(), index, props);
}

} // namespace Zorvik

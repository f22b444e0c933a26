/*
 * Builds and updates two Bullet constraints that turn about a pair of perpendicular axes: a sprung
 * wheel hinge and a universal joint. The base class stores the anchor, axes and angular limits,
 * and `build` makes either constraint from them. Its setters store a value and then call a virtual
 * `apply` method, through which each joint maps the values onto its own frame axes. Both have the
 * first axis on Z, but the second is X for the wheel and Y for the universal joint. Setters that
 * need a constraint are ignored while there is none.
 */
#include "physics/joints/TwoAxisJoints.h"

#include "physics/BulletMath.h"
#include "physics/joints/JointFrames.h"

#include <BulletDynamics/ConstraintSolver/btHinge2Constraint.h>
#include <BulletDynamics/ConstraintSolver/btUniversalConstraint.h>

namespace Zorvik {

namespace {

/// The translation along the frame's Z, which is the first axis.
constexpr int SUSPENSION_DOF = 2;

constexpr float STEERING_SPAN = PI / 4.0f;

/// Just short of where Bullet's Euler angles flip.
constexpr float UNIVERSAL_SPAN1 = PI - 0.01f;
// About 89.4 degrees, for the second axis; the first gets about 179.4.
constexpr float UNIVERSAL_SPAN2 = PI / 2.0f - 0.01f;

/// Gives both frames these axes of the world, and leaves the anchor where it is in each body. Bullet's own `setAxis`
/// would move it.
template <class Constraint>
void turnFrames(Constraint& constraint, const Vector3& x, const Vector3& y, const Vector3& z) {
    // The constructor takes rows, so the transpose makes the three axes the columns of a rotation
    // from the frame to the world.
    const btMatrix3x3 basis = btMatrix3x3(toBullet(x), toBullet(y), toBullet(z)).transpose();
    const auto turned = [&](const btRigidBody& body, const btTransform& frame) {
        // Multiplying by the transposed body rotation expresses the world axes in the body's
        // space. For a body turned a quarter about Z, world X becomes (0, -1, 0). As both frames
        // then face the same way in the world, the angles are 0.
        return btTransform(body.getCenterOfMassTransform().getBasis().transposeTimes(basis), frame.getOrigin());
    };
    constraint.setFrames(turned(constraint.getRigidBodyA(), constraint.getFrameOffsetA()),
                         turned(constraint.getRigidBodyB(), constraint.getFrameOffsetB()));
}

} // namespace

TwoAxisJoint::TwoAxisJoint(World& world, Entity& a, Entity& b, const Vector3& anchor, const Vector3& axis1,
                           const Vector3& axis2, bool connectedCollisions, Range aboutAxis2, Range aboutAxis1)
    : Joint(world, a, b, connectedCollisions), limits{aboutAxis2, aboutAxis1}, anchor(anchor), axis1(axis1),
      axis2(axis2) {
    attachPivot(A, anchor);
}

void TwoAxisJoint::refresh() {
    if (!hasEntity(A))
        return;
    // Stored even without a constraint, so that a later build uses it, and before `applyAnchor`,
    // which reads it.
    anchor = getScaledPivot(A);
    if (getConstraint())
        applyAnchor();
}

// Returns null unless both bodies exist, so callers must check before using the result. The
// perpendicular axes go to Bullet only; the stored ones stay as they were given.
template <class Constraint>
std::unique_ptr<Constraint> TwoAxisJoint::build(btRigidBody* bodyA, btRigidBody* bodyB) const {
    if (!bodyA || !bodyB)
        return nullptr;
    const AxisPair axes = perpendicularAxes(axis1, axis2);
    // Named variables, because Bullet's hinge constructor takes these by non-const reference.
    btVector3 point = toBullet(anchor);
    btVector3 first = toBullet(axes.first);
    btVector3 second = toBullet(axes.second);
    auto built = std::make_unique<Constraint>(*bodyA, *bodyB, point, first, second);
    // Bullet measures the angles before it has set the frames.
    built->calculateTransforms();
    // Replaces the limits set by Bullet's constructor with the stored ones, which is how they
    // outlast a rebuild.
    applyLimits(*built);
    return built;
}

// `end` selects the lower or upper field. Only that one changes, but the limits of both axes are
// sent again.
void TwoAxisJoint::setLimit(float Range::*end, float angle, uint32_t dof) {
    if (!getConstraint() || dof >= DOF_COUNT)
        return;
    limits[dof].*end = angle;
    applyLimits(*getConstraint());
}

void TwoAxisJoint::setAxis(Vector3& stored, const Vector3& axis) {
    if (!getConstraint())
        return;
    stored = axis;
    applyAxes();
}

// The first range is for the spin: its lower end, 1, is above its upper, -1, which leaves it free.
SpringHingeJoint::SpringHingeJoint(World& world, Entity& a, Entity& b, const Vector3& anchor, const Vector3& axis1,
                                   const Vector3& axis2, bool connectedCollisions)
    : TwoAxisJoint(world, a, b, anchor, axis1, axis2, connectedCollisions, {1.0f, -1.0f},
                   {-STEERING_SPAN, STEERING_SPAN}) {}

float SpringHingeJoint::getAngle1() const {
    return hinge2() ? hinge2()->getAngle1() : 0.0f;
}

float SpringHingeJoint::getAngle2() const {
    return hinge2() ? hinge2()->getAngle2() : 0.0f;
}

// Bullet sets both ends together, so the other one is read back from the constraint, the only
// place where the travel is kept.
void SpringHingeJoint::setLowerLinLimit(float distance) {
    if (hinge2())
        hinge2()->setLimit(SUSPENSION_DOF, distance, getUpperLinLimit());
}

float SpringHingeJoint::getLowerLinLimit() const {
    return hinge2() ? hinge2()->getTranslationalLimitMotor()->m_lowerLimit[SUSPENSION_DOF] : 0.0f;
}

void SpringHingeJoint::setUpperLinLimit(float distance) {
    if (hinge2())
        hinge2()->setLimit(SUSPENSION_DOF, getLowerLinLimit(), distance);
}

float SpringHingeJoint::getUpperLinLimit() const {
    return hinge2() ? hinge2()->getTranslationalLimitMotor()->m_upperLimit[SUSPENSION_DOF] : 0.0f;
}

// The point is held by the constraint alone, and `createConstraint` doesn't restore it.
void SpringHingeJoint::setSuspensionEquilibriumPoint() {
    if (hinge2())
        hinge2()->setEquilibriumPoint();
}

std::unique_ptr<btTypedConstraint> SpringHingeJoint::createConstraint(btRigidBody* bodyA, btRigidBody* bodyB) {
    auto built = build<btHinge2Constraint>(bodyA, bodyB);
    if (built)
        applySuspension(*built);
    return built;
}

// X is the spin and Z the steering. Y has 0 for both ends, which locks it. `target` must be a
// constraint made by this class, as the cast isn't checked.
void SpringHingeJoint::applyLimits(btTypedConstraint& target) const {
    auto& typed = static_cast<btHinge2Constraint&>(target);
    typed.setAngularLowerLimit({limits[0].lower, 0.0f, limits[1].lower});
    typed.setAngularUpperLimit({limits[0].upper, 0.0f, limits[1].upper});
}

// The order of the cross product keeps the frame right-handed: Z cross X gives Y.
void SpringHingeJoint::applyAxes() {
    const auto [z, x] = perpendicularAxes(getAxis1(), getAxis2());
    turnFrames(*hinge2(), x, z.cross(x), z);
}

btHinge2Constraint* SpringHingeJoint::hinge2() const {
    return constraintAs<btHinge2Constraint>();
}

void SpringHingeJoint::setSuspension(const Suspension& settings) {
    if (!hinge2())
        return;
    suspension = settings;
    applySuspension(*hinge2());
}

// Used for a new constraint as well as for a changed setting. Disabling the spring leaves the
// limits of the travel in force.
void SpringHingeJoint::applySuspension(btHinge2Constraint& target) const {
    target.enableSpring(SUSPENSION_DOF, suspension.enabled);
    target.setStiffness(SUSPENSION_DOF, suspension.stiffness);
    target.setDamping(SUSPENSION_DOF, suspension.damping);
}

UniversalJoint::UniversalJoint(World& world, Entity& a, Entity& b, const Vector3& anchor, const Vector3& axis1,
                               const Vector3& axis2, bool connectedCollisions)
    : TwoAxisJoint(world, a, b, anchor, axis1, axis2, connectedCollisions, {-UNIVERSAL_SPAN2, UNIVERSAL_SPAN2},
                   {-UNIVERSAL_SPAN1, UNIVERSAL_SPAN1}) {}

float UniversalJoint::getAngle1() const {
    return universal() ? universal()->getAngle1() : 0.0f;
}

float UniversalJoint::getAngle2() const {
    return universal() ? universal()->getAngle2() : 0.0f;
}

std::unique_ptr<btTypedConstraint> UniversalJoint::createConstraint(btRigidBody* bodyA, btRigidBody* bodyB) {
    return build<btUniversalConstraint>(bodyA, bodyB);
}

// Here the second axis is Y, so `limits[0]` goes in the middle and X is the locked one.
void UniversalJoint::applyLimits(btTypedConstraint& target) const {
    auto& typed = static_cast<btUniversalConstraint&>(target);
    typed.setAngularLowerLimit({0.0f, limits[0].lower, limits[1].lower});
    typed.setAngularUpperLimit({0.0f, limits[0].upper, limits[1].upper});
}

void UniversalJoint::applyAxes() {
    const auto [z, y] = perpendicularAxes(getAxis1(), getAxis2());
    turnFrames(*universal(), y.cross(z), y, z);
}

// Moves only the origins, in place, so the angles keep their zero and the constraint its other
// settings. `refresh` has already checked that the constraint exists.
void UniversalJoint::applyAnchor() {
    universal()->getFrameOffsetA().setOrigin(toBullet(bodyFrameOfPoint(A, getPivot()).get_position()));
    universal()->getFrameOffsetB().setOrigin(toBullet(bodyFrameOfPoint(B, getPivot()).get_position()));
}

btUniversalConstraint* UniversalJoint::universal() const {
    return constraintAs<btUniversalConstraint>();
}

} // namespace Zorvik

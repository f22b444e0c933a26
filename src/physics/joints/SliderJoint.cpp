/*
 * Wraps Bullet's slider constraint as a joint that ties two bodies together, or one body to the
 * world. Pivots and axes are kept here, while limits, softness, bounce and damping live only in
 * the constraint and are reached through a table of member pointers. `createConstraint` turns the
 * stored pivots and axes into frames with `buildFrame`; later edits go through `change`, which
 * gives the existing constraint new frames. Without a constraint the setters do nothing, and the
 * getters that ask it answer 0.
 */
#include "physics/joints/SliderJoint.h"

#include "physics/BulletMath.h"
#include "physics/joints/JointFrames.h"

#include <BulletDynamics/ConstraintSolver/btSliderConstraint.h>

#include <iterator>

namespace Zorvik {

namespace {

using Slider = btSliderConstraint;

constexpr Quaternion HALF_TURN_ABOUT_Z(0.0f, 0.0f, 1.0f, 0.0f);

// `get` points to a non-const method, as Bullet declares these getters, so the const
// `SliderJoint::get` relies on `slider()` returning a pointer to a mutable constraint.
struct Accessors {
    float (Slider::*get)();
    void (Slider::*set)(float);
};

/// In the order of `SliderJoint::Parameter`.
constexpr Accessors PARAMETERS[] = {
    {&Slider::getLowerLinLimit, &Slider::setLowerLinLimit},
    {&Slider::getUpperLinLimit, &Slider::setUpperLinLimit},
    {&Slider::getLowerAngLimit, &Slider::setLowerAngLimit},
    {&Slider::getUpperAngLimit, &Slider::setUpperAngLimit},
    {&Slider::getSoftnessDirLin, &Slider::setSoftnessDirLin},
    {&Slider::getRestitutionDirLin, &Slider::setRestitutionDirLin},
    {&Slider::getDampingDirLin, &Slider::setDampingDirLin},
    {&Slider::getSoftnessDirAng, &Slider::setSoftnessDirAng},
    {&Slider::getRestitutionDirAng, &Slider::setRestitutionDirAng},
    {&Slider::getDampingDirAng, &Slider::setDampingDirAng},
    {&Slider::getSoftnessLimLin, &Slider::setSoftnessLimLin},
    {&Slider::getRestitutionLimLin, &Slider::setRestitutionLimLin},
    {&Slider::getDampingLimLin, &Slider::setDampingLimLin},
    {&Slider::getSoftnessLimAng, &Slider::setSoftnessLimAng},
    {&Slider::getRestitutionLimAng, &Slider::setRestitutionLimAng},
    {&Slider::getDampingLimAng, &Slider::setDampingLimAng},
    {&Slider::getSoftnessOrthoLin, &Slider::setSoftnessOrthoLin},
    {&Slider::getRestitutionOrthoLin, &Slider::setRestitutionOrthoLin},
    {&Slider::getDampingOrthoLin, &Slider::setDampingOrthoLin},
    {&Slider::getSoftnessOrthoAng, &Slider::setSoftnessOrthoAng},
    {&Slider::getRestitutionOrthoAng, &Slider::setRestitutionOrthoAng},
    {&Slider::getDampingOrthoAng, &Slider::setDampingOrthoAng},
};
// Catches a missing or surplus row, but not rows in the wrong order. The last enumerator is 21, so
// there must be 22 rows.
static_assert(std::size(PARAMETERS) == static_cast<size_t>(SliderJoint::Parameter::DampingOrthoAng) + 1);

/// Bullet works out the distance and the angle only for a step, and leaves them uninitialised until the first.
void measure(Slider& slider) {
    slider.testLinLimits();
    slider.testAngLimits();
}

} // namespace

SliderJoint::SliderJoint(World& world, Entity& a, Entity& b, const Vector3& pivotInA, const Vector3& pivotInB,
                         const Vector3& axis, bool connectedCollisions)
    : Joint(world, a, b, connectedCollisions), pivots{pivotInA, pivotInB}, axes{axis, axis} {}

void SliderJoint::set(Parameter parameter, float value) {
    if (slider())
        (slider()->*PARAMETERS[static_cast<size_t>(parameter)].set)(value);
}

float SliderJoint::get(Parameter parameter) const {
    return slider() ? (slider()->*PARAMETERS[static_cast<size_t>(parameter)].get)() : 0.0f;
}

float SliderJoint::getDistance() const {
    return slider() ? slider()->getLinearPos() : 0.0f;
}

float SliderJoint::getAngle() const {
    return slider() ? slider()->getAngularPos() : 0.0f;
}

void SliderJoint::setAxis(const Vector3& axis) {
    setAxis1(axis);
    setAxis2(axis);
}

void SliderJoint::setPivot(const Vector3& pivot) {
    setPivot1(pivot);
    setPivot2(pivot);
}

// At least one body must exist. For a lone body Bullet derives the world's frame from the body's
// present pose, so the distance and angle start at 0.
std::unique_ptr<btTypedConstraint> SliderJoint::createConstraint(btRigidBody* bodyA, btRigidBody* bodyB) {
    constexpr bool USE_REFERENCE_FRAME_A = true;
    const auto frame = [this](Side side) { return toBullet(buildFrame(side)); };
    auto built = bodyA && bodyB
                     ? std::make_unique<Slider>(*bodyA, *bodyB, frame(A), frame(B), USE_REFERENCE_FRAME_A)
                     : std::make_unique<Slider>(bodyA ? *bodyA : *bodyB, frame(bodyA ? A : B), USE_REFERENCE_FRAME_A);
    measure(*built);
    return built;
}

btSliderConstraint* SliderJoint::slider() const {
    return constraintAs<Slider>();
}

Transform SliderJoint::buildFrame(Side side) const {
    // Bullet slides along the frame's X. The rotation that takes an axis onto -X takes X onto the axis's mirror image.
    Vector3 axis = unitAxis(axes[side]);
    // For example, the axis (0.6, 0.8, 0) is passed on as (-0.6, 0.8, 0); the turn that takes this
    // onto -X, about 53 degrees around Z, takes X onto (0.6, 0.8, 0).
    if (!Vector3(0.0f, axis.y, axis.z).isZero())
        axis.x = -axis.x;
    else if (axis.x < 0.0f)
        return {HALF_TURN_ABOUT_Z, pivots[side]}; // Its mirror image +X has no shortest turn onto -X.
    return {rotationOntoNegativeX(axis), pivots[side]};
}

// Replaces the frames in place, since a rebuild would lose the parameters held by the constraint.
void SliderJoint::change(Vector3& setting, const Vector3& value) {
    if (!slider())
        return;
    // Must come before the frames are built: `setting` is an element of `pivots` or `axes`, which
    // `buildFrame` reads.
    setting = value;
    if (hasBody(A) && hasBody(B)) {
        slider()->setFrames(toBullet(buildFrame(A)), toBullet(buildFrame(B)));
    } else {
        // A lone body is the constraint's second, whichever side it is on; the first frame holds the world's end.
        const btTransform frame = toBullet(buildFrame(hasBody(A) ? A : B));
        // Puts the world's end where the body's frame is now, so the present pose becomes the new
        // zero.
        slider()->setFrames(slider()->getRigidBodyB().getCenterOfMassTransform() * frame, frame);
    }
    measure(*slider());
}

} // namespace Zorvik

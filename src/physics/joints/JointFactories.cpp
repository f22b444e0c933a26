/*
 * Builds joints between two entities and hands back the same pointer that the world's `joints`
 * list receives. The typed functions settle which pivots and axes a joint's constructor gets, then
 * go through `createJoint`, which constructs, registers and rebuilds in that order. Axes are
 * passed on as given, without being normalised here. Whatever needs a live constraint has to wait
 * until `createJoint` has returned, as it does for the generic joint with axes.
 */
#include "physics/World.h"

#include "physics/joints/BallJoint.h"
#include "physics/joints/ConeTwistJoint.h"
#include "physics/joints/GearJoint.h"
#include "physics/joints/HingeJoint.h"
#include "physics/joints/SixDofJoints.h"
#include "physics/joints/SliderJoint.h"
#include "physics/joints/TwoAxisJoints.h"
#include "scene/Entity.h"

namespace Zorvik {

template <class T, class... Arguments>
T* World::createJoint(Arguments&&... arguments) {
    auto* joint = new T(*this, std::forward<Arguments>(arguments)...);
    joints.add(joint);
    // A virtual call made while a base constructor runs doesn't reach the overrides of T, such as
    // `createConstraint`, so this waits until the joint is complete.
    joint->rebuild();
    return joint;
}

BallJoint* World::createBallJoint(Entity& a, Entity& b, const Vector3& worldPivot, bool connectedCollisions) {
    return createJoint<BallJoint>(a, b, worldPivot, connectedCollisions);
}

BallJoint* World::createBallJoint(Entity& a, Entity& b, const Vector3& pivotInA, const Vector3& pivotInB,
                                  bool connectedCollisions) {
    return createJoint<BallJoint>(a, b, pivotInA, pivotInB, connectedCollisions);
}

HingeJoint* World::createHingeJoint(Entity& a, Entity& b, const Vector3& pivot, const Vector3& axis,
                                    bool connectedCollisions) {
    // Both bodies get the same numbers, with no conversion between them: a pivot of (0, 1, 0)
    // becomes `pivot1` and `pivot2` alike.
    return createHingeJoint(a, b, pivot, pivot, axis, axis, connectedCollisions);
}

HingeJoint* World::createHingeJoint(Entity& a, Entity& b, const Vector3& pivot1, const Vector3& pivot2,
                                    const Vector3& axis1, const Vector3& axis2, bool connectedCollisions) {
    return createJoint<HingeJoint>(a, b, pivot1, pivot2, axis1, axis2, connectedCollisions);
}

SliderJoint* World::createSliderJoint(Entity& a, Entity& b, const Vector3& axis, bool connectedCollisions) {
    // The first body's pivot is its own origin, and this is that point as seen from the second:
    // with `a` at (5, 0, 0) and `b` at (2, 0, 0) it is (3, 0, 0). The difference is taken along
    // the world's axes, so the two pivots meet as long as `b` isn't turned.
    const Vector3 pivotInB = a.get_position() - b.get_position();
    return createJoint<SliderJoint>(a, b, Vector3::ZERO, pivotInB, axis, connectedCollisions);
}

SliderJoint* World::createSliderJoint(Entity& a, Entity& b, const Vector3& pivotInBoth, const Vector3& axis,
                                      bool connectedCollisions) {
    return createJoint<SliderJoint>(a, b, pivotInBoth, pivotInBoth, axis, connectedCollisions);
}

ConeTwistJoint* World::createConeTwistJoint(Entity& a, Entity& b, const Vector3& pivot, const Vector3& axis1,
                                            const Vector3& axis2, bool connectedCollisions) {
    return createJoint<ConeTwistJoint>(a, b, pivot, axis1, axis2, connectedCollisions);
}

UniversalJoint* World::createUniversalJoint(Entity& a, Entity& b, const Vector3& anchor, const Vector3& axis1,
                                            const Vector3& axis2, bool connectedCollisions) {
    return createJoint<UniversalJoint>(a, b, anchor, axis1, axis2, connectedCollisions);
}

SpringHingeJoint* World::createSpringHingeJoint(Entity& a, Entity& b, const Vector3& anchor, const Vector3& axis1,
                                                const Vector3& axis2, bool connectedCollisions) {
    return createJoint<SpringHingeJoint>(a, b, anchor, axis1, axis2, connectedCollisions);
}

GearJoint* World::createGearJoint(Entity& a, Entity& b, const Vector3& axisA, const Vector3& axisB, float ratio,
                                  bool connectedCollisions) {
    return createJoint<GearJoint>(a, b, axisA, axisB, ratio, connectedCollisions);
}

GenericJoint* World::createGenericJoint(Entity& a, Entity& b, bool connectedCollisions) {
    return createJoint<GenericJoint>(a, b, connectedCollisions);
}

GenericJoint* World::createGenericJoint(Entity& a, Entity& b, const Vector3& axis1, const Vector3& axis2,
                                        bool connectedCollisions) {
    GenericJoint* joint = createGenericJoint(a, b, connectedCollisions);
    // This changes the constraint and not the frames stored in the joint, so it must follow the
    // creation, and a later rebuild goes back to the stored frames. Without a constraint it does
    // nothing, and the joint is returned all the same.
    joint->setAxis(axis1, axis2);
    return joint;
}

SpringJoint* World::createSpringJoint(Entity& a, Entity& b, bool connectedCollisions) {
    return createJoint<SpringJoint>(a, b, connectedCollisions);
}

} // namespace Zorvik

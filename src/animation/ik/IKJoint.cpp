/*
 * Keeps a frame in the world for each joint and links the joints into a tree, so that turning one
 * carries those below it along. A solver copies a joint's frame, turns the copy, has `limitFrame`
 * bring it within what the derived class's `constrain` allows, and hands it back through
 * `setFrame`; `applyToChild` then poses the bone. Linking a joint or setting its axis measures the
 * rest pose that the limits count from, so both belong before solving.
 */
#include "animation/ik/IKJoint.h"

#include "animation/Bone.h"
#include "core/Log.h"
#include "physics/Proxy.h"

namespace Zorvik {

namespace {

Quaternion axisTurn() {
    return {Vector3::UNIT_Y, PI / 2.0f};
}

Vector3 directionTo(const Bone* bone, const Vector3& pivot, const Vector3& otherwise) {
    return bone ? (IKJoint::boneWorldTransform(*bone).get_position() - pivot).normalized() : otherwise;
}

} // namespace

IKJoint::IKJoint(Bone* parent, Bone* child, const Vector3& pivot, const Vector3& axis) : parent(parent), child(child) {
    if (parent)
        parent->addIKJoint(this);
    if (child)
        child->addIKJoint(this);

    const Vector3 toChild = directionTo(child, pivot, Vector3::UNIT_Z);
    const Vector3 toParent = directionTo(parent, pivot, Vector3::UNIT_Y);
    frame = {Quaternion(toParent.cross(toChild), toChild), pivot};
    initialFrame = frame.get_quaternion();
    if (child)
        childOffset = child->get_xForm().relativeTo(frame);
    // Comes last, because it measures the rest pose from `frame` and `initialFrame`. The two are
    // equal here, so the rest rotation starts as the identity.
    set_axis(axis);
}

IKJoint::~IKJoint() {
    leaveParentJoint();
    // Each call takes the child out of `childJoints`, which is what ends the loop.
    while (!childJoints.isEmpty())
        childJoints.last()->setParentJoint(nullptr);
}

void IKJoint::set_pivot(const Vector3& pivot) {
    frame.setPosition(pivot);
    measurePivot();
    // The children stay where they are in the world, so their offsets from the moved frame have to
    // be taken again.
    for (IKJoint* joint : childJoints)
        joint->measurePivot();
}

Vector3 IKJoint::get_axis() const {
    return axisTurn().inverse().rotVector3(axis);
}

void IKJoint::set_axis(const Vector3& newAxis) {
    if (newAxis.isZero())
        logError("IKJoint:: Invalid axis, the axis has zero length!");
    axis = axisTurn().rotVector3(newAxis.normalized());
    axisFrame = axis.rotationTo(Vector3::UNIT_Z).normalized();
    updateFrames();
}

void IKJoint::setParentJoint(IKJoint* joint) {
    leaveParentJoint();
    // Links that are left from an earlier chain must not close a ring.
    for (const IKJoint* above = joint; above; above = above->parentJoint) {
        // If B hangs below A and is now to become A's parent, B is cut loose first. This joint has
        // already left its own parent, so the walk ends here.
        if (above == this)
            joint->setParentJoint(nullptr);
    }
    parentJoint = joint;
    if (joint)
        joint->childJoints.add(this);
    measurePivot();
    updateFrames();
}

void IKJoint::setFrame(const Transform& newFrame) {
    // The pivots are placed from measurements made once. Carried along step by step they would gather rounding
    // errors, and a limb that reaches in vain for a thousand passes a frame would visibly grow or shrink.
    const Quaternion turn = newFrame.get_quaternion() * frame.get_quaternion().inverse();
    // Replaced only now, since the turn is taken from the old rotation. Every child below gets
    // that same turn.
    frame = newFrame;
    for (IKJoint* joint : childJoints)
        joint->setFrame({turn * joint->frame.get_quaternion(), frame.transformPoint(joint->pivotInParent)});
}

bool IKJoint::limitFrame(Transform& candidate) const {
    // For a candidate in the rest pose, `rest * axisFrame` is the candidate itself, so `fromRest`
    // is the identity. The parent's present rotation is part of `rest`, so the limits turn with
    // the parent.
    const Quaternion rest = getParentRotation() * axisFrame.inverse() * restFrame;
    Quaternion fromRest = (rest.inverse() * candidate.get_quaternion() * axisFrame.inverse()).normalized();
    const bool changed = constrain(fromRest);
    candidate.setRotation(rest * fromRest * axisFrame);
    return changed;
}

void IKJoint::applyToChild() const {
    if (Bone* bone = getChild())
        bone->applyIKPose(frame * childOffset);
}

Transform IKJoint::boneWorldTransform(const Bone& bone) {
    const Proxy* proxy = bone.get_proxy();
    return proxy ? proxy->getWorldTransform() : bone.get_xForm();
}

const Quaternion& IKJoint::getParentRotation() const {
    return parentJoint ? parentJoint->frame.get_quaternion() : initialFrame;
}

void IKJoint::leaveParentJoint() {
    if (IKJoint* joint = std::exchange(parentJoint, nullptr))
        joint->childJoints.remove(this);
}

void IKJoint::measurePivot() {
    if (parentJoint)
        pivotInParent = frame.relativeTo(parentJoint->frame).get_position();
}

void IKJoint::updateFrames() {
    restFrame = axisFrame * (getParentRotation().inverse() * frame.get_quaternion()) * axisFrame.inverse();
}

} // namespace Zorvik

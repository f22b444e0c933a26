#include "animation/ik/CCDIKSolver.h"

#include "animation/Bone.h"
#include "animation/ik/IKJoint.h"
#include "core/Log.h"

namespace Zorvik {

namespace {

/// Below this cosine two directions are opposite, and no turn between them is shorter than another.
constexpr float OPPOSITE_COSINE = -0.9999999f;

bool isBase(const IKJoint& joint) {
    const Bone* bone = joint.getParent();
    return !bone || bone->get_IKSolver() || bone->getIKJoints().count() < 2;
}

/// The other joint of the parent bone. Null, with a warning, if there are several.
IKJoint* nextTowardsBase(const IKJoint& joint) {
    const Array<SharedPtr<IKJoint>>& joints = joint.getParent()->getIKJoints();
    if (joints.count() > 2) {
        logWarning("Invalid IK chain, CCDSolver does not support chains with multiple end effectors!");
        return nullptr;
    }
    return joints[joints[0] == &joint ? 1 : 0].get();
}

/// Whether a bone of the chain takes others with it when it is given its pose.
bool hasBoneThatMovesOthers(const Array<WeakPtr<IKJoint>>& chain) {
    for (const WeakPtr<IKJoint>& joint : chain)
        if (const Bone* bone = joint.get()->getChild(); bone && bone->movesOtherBones())
            return true;
    return false;
}

} // namespace

void CCDIKSolver::setEndEffector(IKJoint* joint) {
    chain.clear();
    if (!joint) {
        logWarning("No end effector joint specified for IK chain!");
        return;
    }
    if (isBase(*joint)) {
        logWarning("Invalid IK chain, end effector joint cannot be base joint!");
        return;
    }

    walkToBase(*joint);
    if (const Bone* bone = joint->getChild())
        effectorOffset = IKJoint::boneWorldTransform(*bone).relativeTo(joint->getFrame()).get_position();
}

void CCDIKSolver::walkToBase(IKJoint& end) {
    for (IKJoint* joint = &end; joint;) {
        chain.add(joint);
        if (isBase(*joint))
            return;
        IKJoint* next = nextTowardsBase(*joint);
        if (chain.contains(next))
            next = nullptr;
        joint->setParentJoint(next);
        joint = next;
    }
}

void CCDIKSolver::solve() {
    // What lies beyond a joint that is gone can't move the end any more.
    chain.truncate(chain.findIf([](const WeakPtr<IKJoint>& joint) { return joint.expired(); }));
    if (!enabled() || chain.isEmpty())
        return;

    uint32_t held = 0;
    for (uint32_t pass = 0; pass < maxIterations && held < chain.count(); ++pass) {
        if (effectorPoint().distance2(target) <= toleranceSquared)
            break;
        held = 0;
        for (const WeakPtr<IKJoint>& joint : chain)
            held += step(*joint.get());
    }

    // The bones take their poses from the end effector to the base. But a skeleton's bone takes its descendants
    // along, and would take the bones given their poses before it away from them: such a chain starts at the base.
    if (hasBoneThatMovesOthers(chain)) {
        for (uint32_t i = chain.count(); i-- > 0;)
            chain[i].get()->applyToChild();
        return;
    }
    for (const WeakPtr<IKJoint>& joint : chain)
        joint.get()->applyToChild();
}

Vector3 CCDIKSolver::effectorPoint() const {
    return chain[0].get()->getFrame().transformPoint(effectorOffset);
}

bool CCDIKSolver::step(IKJoint& joint) const {
    const Vector3 toTarget = target - joint.get_pivot();
    const Vector3 toEffector = effectorPoint() - joint.get_pivot();
    if (toTarget.isZero() || toEffector.isZero())
        return false;
    const Vector3 from = toEffector.normalized();
    const Vector3 to = toTarget.normalized();
    if (from.dot(to) < OPPOSITE_COSINE)
        return false;

    Transform turned = joint.getFrame();
    turned.rotate(from.rotationTo(to));
    const bool held = rotationLimitsEnabled() && joint.limitFrame(turned);
    joint.setFrame(turned);
    return held;
}

} // namespace Zorvik

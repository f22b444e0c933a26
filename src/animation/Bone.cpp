#include "animation/Bone.h"

#include "animation/ik/IKJoint.h"
#include "animation/ik/IKSolver.h"

namespace Zorvik {

Bone::Bone(String name) : Entity(ET_BONE), boneName(std::move(name)) {}

Bone::~Bone() = default;

void Bone::addIKJoint(IKJoint* joint) {
    if (ikJoints.findIf([joint](const SharedPtr<IKJoint>& listed) { return listed == joint; }) == ikJoints.count())
        ikJoints.add(joint);
}

void Bone::set_IKSolver(IKSolver* solver) {
    // Without joints the array reports the index and yields null, which the solver reports in its own words.
    if (solver)
        solver->setEndEffector(ikJoints[0].get());
    ikSolver = solver;
}

} // namespace Zorvik

#pragma once

#include "core/Array.h"
#include "scene/Entity.h"

namespace Zorvik {

class IKJoint;
class IKSolver;

/// What the bones of skeletons and of ragdolls have in common: a name, and a place in IK chains.
class Bone : public Entity {
public:
    explicit Bone(String name);
    ~Bone() override;

    /// These hide the entity's name, which stays empty. Renaming a bone doesn't change the name that it is found by.
    [[nodiscard]] const String& get_name() const { return boneName; }
    void set_name(const String& newName) { boneName = newName; }

    /// The joints that have this bone as their parent or child, oldest first. The bone keeps them alive.
    [[nodiscard]] const Array<SharedPtr<IKJoint>>& getIKJoints() const { return ikJoints; }

    /// Ignores a joint that is listed already.
    void addIKJoint(IKJoint* joint);

    /// The solver whose chain ends at this bone, if any.
    [[nodiscard]] IKSolver* get_IKSolver() const { return ikSolver.get(); }

    /// Has the solver build its chain from this bone's first joint.
    void set_IKSolver(IKSolver* solver);

    /// Takes the pose in the world that a solver has found for this bone.
    virtual void applyIKPose(const Transform& pose) { set_xForm(pose); }

    /// Whether a new pose of this bone moves other bones along with it.
    [[nodiscard]] virtual bool movesOtherBones() const { return false; }

private:
    String boneName;
    SharedPtr<IKSolver> ikSolver;
    Array<SharedPtr<IKJoint>> ikJoints;
};

} // namespace Zorvik

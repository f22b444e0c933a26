#pragma once

#include "animation/Bone.h"

namespace Zorvik {

class Ragdoll;
class SkelBone;

/// The stand-in of a skeleton's bone, for a proxy or an IK chain to move. Its transform is its pose in the world.
/// Once it is out of its ragdoll it is a plain bone without an owner.
class RagBone : public Bone {
public:
    /// The ragdoll's object, through which a proxy finds its world.
    [[nodiscard]] Entity* get_owner() override;

    /// Passes the pose on to the skeleton at once.
    void applyIKPose(const Transform& pose) override;

private:
    friend class Ragdoll;

    RagBone(Ragdoll& ragdoll, const String& name, SkelBone& skelBone);

    Ragdoll* ragdoll;
    SkelBone* skelBone;     ///< Null once the ragdoll has left the object whose bone this was.
    bool isCounted = false; ///< Whether the ragdoll waits for this bone before it falls asleep.
    bool isResting = false;
};

} // namespace Zorvik

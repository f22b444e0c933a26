#include "physics/RagBone.h"

#include "animation/SkelBone.h"
#include "physics/Ragdoll.h"
#include "scene/Object.h"

namespace Zorvik {

RagBone::RagBone(Ragdoll& ragdoll, const String& name, SkelBone& skelBone)
    : Bone(name), ragdoll(&ragdoll), skelBone(&skelBone) {
    editXForm() = skelBone.get_xForm();
}

Entity* RagBone::get_owner() {
    return ragdoll ? ragdoll->getObject() : nullptr;
}

void RagBone::applyIKPose(const Transform& pose) {
    Bone::applyIKPose(pose);
    if (ragdoll)
        ragdoll->applyBonePose(*this, false);
}

} // namespace Zorvik

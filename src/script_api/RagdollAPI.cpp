#include "script_api/RagdollAPI.h"

#include "physics/Ragdoll.h"
#include "runtime/script/ScriptClass.h"

namespace Zorvik {

namespace {

SharedPtr<Bone> addBone(Ragdoll& ragdoll, const String& name, const String& skelBoneName) {
    return ragdoll.addBone(name, skelBoneName);
}

Bone* getBoneByName(const Ragdoll& ragdoll, const String& name) {
    return ragdoll.getBone(name);
}

Bone* getBoneByIndex(const Ragdoll& ragdoll, uint32_t index) {
    if (index < ragdoll.getBoneCount())
        return ragdoll.getBone(index);
    Detail::reportArrayIndex();
    return nullptr;
}

} // namespace

void declareRagdollTypes(asIScriptEngine& engine) {
    declareReferenceType(engine, "Ragdoll");
    declareNoHandleType(engine, "RagdollController");
    declareEnum(engine, "zControlMode",
                {{"CM_PHYSICSDRIVEN", CM_PHYSICSDRIVEN},
                 {"CM_ANIMATIONDRIVEN", CM_ANIMATIONDRIVEN},
                 {"CM_CHARACTERDRIVEN", CM_CHARACTERDRIVEN}});
}

void registerRagdollAPI(asIScriptEngine& engine) {
    ScriptClass<RagdollController>(engine, "RagdollController")
        .method("zControlMode get_mode() const", &RagdollController::get_mode)
        .method("void set_mode(zControlMode)", &RagdollController::set_mode);

    ScriptClass<Ragdoll>(engine, "Ragdoll")
        .counted()
        .factory<>("Ragdoll@ f()")
        .method("Bone@ addBone(const String &in name, const String& in skeletonBone)", &addBone)
        .method("Bone@ getBone(const String& in) const", &getBoneByName)
        .method("Bone@ getBone(zUInt i) const", &getBoneByIndex)
        .method("zUInt getBoneCount() const", &Ragdoll::getBoneCount)
        .method("void removeBone(const String& in)", &Ragdoll::removeBone)
        .method("void disable()", &Ragdoll::disable)
        .method("void enable()", &Ragdoll::enable)
        .method("bool enabled() const", &Ragdoll::enabled)
        .method("void set_gravity(const Vector3 &in)", &Ragdoll::set_gravity)
        .method("Vector3 get_gravity() const", &Ragdoll::get_gravity)
        .method("void set_collisionGroupBitmask(zCollisionGroupBitmask bitmask)", &Ragdoll::set_collisionGroupBitmask)
        .method("zCollisionGroupBitmask get_collisionGroupBitmask() const", &Ragdoll::get_collisionGroupBitmask)
        .method("void set_collidesWithBitmask(zCollisionGroupBitmask bitmask)", &Ragdoll::set_collidesWithBitmask)
        .method("zCollisionGroupBitmask get_collidesWithBitmask() const", &Ragdoll::get_collidesWithBitmask)
        .property("RagdollController controller", &Ragdoll::controller);
}

} // namespace Zorvik

#pragma once

#include "core/Map.h"
#include "physics/RagBone.h"
#include "physics/RagdollController.h"

namespace Zorvik {

class Object;

/// Lets bodies pose the skeleton of an object. It makes no proxies or joints itself: they are given to its bones, as to
/// any entity. Only a ragdoll that its object had when it entered the scene is updated. Script thread only.
///
/// Moving the object from outside snaps the bones onto the skeleton.
class Ragdoll : public zRefBase, public zObserver {
public:
    Ragdoll();
    Ragdoll(const Ragdoll&) = delete;
    Ragdoll& operator=(const Ragdoll&) = delete;
    ~Ragdoll() override;

    /// Null once the object is gone, or has another ragdoll.
    [[nodiscard]] Object* getObject() const { return object; }

    /// For `Object`. The bones that were made for another object stay, but pose nothing any more.
    void setObject(Object* newObject);

    /// A bone that starts where the skeleton's is, or else the one that has this name already. Empty without an object,
    /// if its skeleton has no such bone, or if that has a stand-in under another name.
    SharedPtr<RagBone> addBone(const String& name, const String& skelBoneName);

    /// The bone's body stays in its world for as long as somebody holds the bone.
    void removeBone(const String& name);

    /// Null if there is no such bone.
    [[nodiscard]] RagBone* getBone(const String& name) const;
    /// A bad index logs an error and yields null. Adding or looking up a bone may change the order.
    [[nodiscard]] RagBone* getBone(uint32_t index) const { return bones.valueAt(index).get(); }
    [[nodiscard]] uint32_t getBoneCount() const { return bones.count(); }

    /// Wake and stop all bones. The ragdoll disables itself when they have all come to rest.
    void enable() { setEnabled(true); }
    void disable() { setEnabled(false); }
    [[nodiscard]] bool enabled() const { return isEnabled; }

    // The setters reach the proxies that the bones have now. The getters answer what was last set.
    void set_gravity(const Vector3& newGravity);
    [[nodiscard]] Vector3 get_gravity() const { return gravity; }
    void set_collisionGroupBitmask(zCollisionGroupBitmask mask);
    [[nodiscard]] zCollisionGroupBitmask get_collisionGroupBitmask() const { return group; }
    void set_collidesWithBitmask(zCollisionGroupBitmask mask);
    [[nodiscard]] zCollisionGroupBitmask get_collidesWithBitmask() const { return collidesWith; }

    /// For the scene, before each step of its world.
    void onWorldStep() { rest.hasStepped = true; }

    /// For the scene, once a frame, with the fraction of a step that is left over. Nothing for 0. In `CM_PHYSICSDRIVEN`
    /// it poses the skeleton, and carries the object along with the root bone, at the point that was the centre of
    /// mass of the jointed bones when that mode began.
    void update(float fraction);

    /// Poses the skeleton's bone, and carries along its descendants that have no stand-in, in their bind pose.
    /// With `useBlender` the poses are mixed into the next step of the animator.
    void applyBonePose(const RagBone& bone, bool useBlender);

    RagdollController controller{*this};

private:
    friend class RagdollController;

    struct Rest {
        uint32_t boneCount = 0;
        uint32_t evaluations = 0; ///< Of single bones, in a row, with all of them at rest.
        float time = 0.0f;        ///< The sum of those evaluations' fractions.
        bool hasStepped = false;  ///< Until then, bones that are about to fall have no velocity either.
    };

    template <class Visit>
    void forEachProxy(Visit visit) const;

    void setMode(zControlMode mode);
    [[nodiscard]] static bool switchBone(RagBone& bone, zControlMode mode);
    void carryObjectAt(const Vector3& centerOfMass);
    void stopCarryingObject();
    void setEnabled(bool enable);
    void checkRest(RagBone& bone, float fraction);
    void followParent(SkelBone& top, bool useBlender);
    void onObjectChanged(const void* observable, Observable::UpdateType change);

    Object* object = nullptr;
    Map<String, SharedPtr<RagBone>> bones;
    Array<RagBone*> standIns; ///< For each bone of the skeleton, at its index, so parents come first. Mostly null.
    RagBone* rootBone = nullptr;
    Array<SkelBone*> followers; ///< What `followParent` has yet to visit, kept for its buffer.

    Transform seenObjectTransform;
    std::optional<Transform> objectFrame;       ///< The object's place under the root bone, while that carries it.
    std::optional<Transform> savedVolumeOffset; ///< What the bounding volume's offset was before then.
    float totalMass = 0.0f;                     ///< Of the jointed bones. While it is 0, each update applies the mode.

    uint32_t dynamicBoneCount = 0;
    Rest rest;
    bool isEnabled = true;

    Vector3 gravity;
    zCollisionGroupBitmask group = ALL_COLLISION_GROUPS;
    zCollisionGroupBitmask collidesWith = ALL_COLLISION_GROUPS;
};

} // namespace Zorvik

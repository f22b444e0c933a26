#pragma once

#include "animation/SkelBone.h"
#include "core/Map.h"

#include <span>

namespace Zorvik {

class Object;
struct zBindPose;

/// The posable bones of one object, and the matrices that skin its meshes. The bones follow the object.
/// It is changed on the script thread only; the renderer reads the matrices while the scene stands still.
class Skeleton : public zRefBase, public zObserver {
public:
    /// A record whose parent is no earlier record becomes a root. One whose name is taken gets a bone that moves and
    /// skins like any other, but that `getBone` and `getBoneCount` know nothing of. `object` may be null.
    Skeleton(std::span<const zBindPose> bindPoses, Object* object);

    /// A skeleton for `object` with bones of its own, in the pose that `other` has.
    Skeleton(const Skeleton& other, Object* object);

    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;
    ~Skeleton() override;

    /// Null if there is no such bone.
    [[nodiscard]] SkelBone* getBone(const String& name) const;
    /// A bad index logs an error and yields null.
    [[nodiscard]] SkelBone* getBone(uint32_t index) const;
    [[nodiscard]] uint32_t getBoneCount() const { return bones.count(); }

    /// One bone for each bind pose, at its index. Parents come before their children.
    [[nodiscard]] std::span<const SharedPtr<SkelBone>> getAllBones() const { return allBones.span(); }

    /// One for each bind pose. Each takes a vertex from the bind pose to the present one, both in the object's space.
    [[nodiscard]] std::span<const Matrix4x4> getBoneMatrices() const { return boneMatrices.span(); }

    /// The bone that carries root motion: the first root, until another is named. Null without bones.
    [[nodiscard]] SkelBone* getRootBone() const { return rootBone; }
    /// Ignores a name that no bone has.
    void setRootBone(const String& name);

    /// The root bone's pose in the world.
    [[nodiscard]] const Transform& get_xForm() const;
    void set_xForm(const Transform& transform);

    /// Null once the object is gone.
    [[nodiscard]] Object* getObject() const { return object; }
    [[nodiscard]] const Transform& getObjectTransform() const { return objectTransform; }

    /// Brings the bones to where the object is now. That happens by itself, but another observer of the object may
    /// need it sooner.
    void followObject();

    /// Ends a simulation step for every bone's blender.
    void resolve();

    /// Poses the bones `alpha` of the way from the last step but one to the last. A bone that nothing drives goes
    /// along with its parent. Returns whether there is more to be written in later frames.
    bool interpolate(float alpha);

private:
    friend class SkelBone;

    /// The skinning matrix of a bone that stands at `world`: the matrix of its pose relative to the object, after
    /// `inverseBind`.
    [[nodiscard]] Matrix4x4 skinningMatrix(const Transform& world, const Matrix4x4& inverseBind) const;

    void addBone(const String& name, const Transform& bindPose, uint32_t parentIndex);
    void setObjectTransform(const Transform& transform);
    void attach(Object* owner);
    void onObjectChanged(const void* observable, Observable::UpdateType change);
    void onObjectDestroyed(const void* observable);

    Array<SharedPtr<SkelBone>> allBones;
    Array<SkelBone*> bones; ///< Those that are listed by name.
    Map<String, SkelBone*> bonesByName;
    Array<Matrix4x4> boneMatrices;
    SkelBone* rootBone = nullptr;
    Object* object = nullptr;
    Transform objectTransform; ///< The placement of the object that the bones were last brought to.
    /// The inverse of its rotation. Every bone's matrix is taken relative to the object, which mostly stands still.
    Quaternion objectRotationInverse;
};

} // namespace Zorvik

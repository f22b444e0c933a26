#pragma once

#include "animation/Blender.h"
#include "animation/Bone.h"

namespace Zorvik {

class Skeleton;

/// A bone of a skeleton. Its transform is its pose in the world. Moving it as an entity carries its descendants along,
/// and the change stays on top of whatever animations do to it afterwards.
///
/// A bone that outlives its skeleton has no owner, parent or children.
class SkelBone : public Bone {
public:
    /// The skeleton's object.
    [[nodiscard]] Entity* get_owner() override;

    /// Both refresh the skinning matrix before any observer hears of the change.
    void notify(UpdateType change) override;
    void notifyOthers(const zObserver* except, UpdateType change) override;

    using Entity::setRotation;
    using Entity::setScale;

    /// These two are applied on top of the bind pose.
    void setRotation(const Quaternion& rotation) override;
    void setScale(const Vector3& scale) override;

    /// Takes the named parts of `world`, after the descendants have been moved, the deepest first. With
    /// `updateBlender` the change outlasts the next animated pose.
    void setTransform(const Transform& world, UpdateType parts, bool updateBlender);

    [[nodiscard]] SkelBone* getParent() const { return parent; }
    [[nodiscard]] const Array<SkelBone*>& getChildren() const { return children; }

    /// Its descendants follow it.
    [[nodiscard]] bool movesOtherBones() const override { return !children.isEmpty(); }

    /// That of its bind pose in the model, by which animations and vertices refer to it.
    [[nodiscard]] uint32_t getIndex() const { return index; }

    /// The bind pose under the parent; the identity for a root.
    [[nodiscard]] const Transform& getLocalTransform() const { return localTransform; }

    /// The weight with which poses are added to `blender`.
    float weight = 1.0f;
    Blender blender;

protected:
    void place(const Transform& transform, UpdateType change) override;

private:
    friend class Skeleton;

    /// The bone starts at its bind pose, and so does `parent` have to stand.
    SkelBone(Skeleton& skeleton, const String& name, const Transform& bindPose, uint32_t index, SkelBone* parent);

    [[nodiscard]] const Transform& getParentFrame() const;
    [[nodiscard]] SkelBone* firstLeaf();
    [[nodiscard]] Transform poseUnder(const SkelBone& ancestor) const;
    void carryDescendants(const Transform& world);
    void refreshMatrix(UpdateType change);
    void detach();

    Skeleton* skeleton;
    SkelBone* parent;
    uint32_t index;
    uint32_t siblingIndex = 0;
    UpdateType lastWritten = 0; ///< The parts that the skeleton's latest pose changed.
    Transform inverseBindTransform;
    /// The inverse of the bind pose's matrix. Under a scale that differs between axes that is not the matrix of
    /// `inverseBindTransform`, whose scale acts along the model's axes rather than the bone's own.
    Matrix4x4 inverseBindMatrix;
    Transform localTransform;
    Array<SkelBone*> children;
};

} // namespace Zorvik

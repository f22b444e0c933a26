#include "animation/SkelBone.h"

#include "animation/Skeleton.h"
#include "core/math/Collapsed.h"
#include "scene/Object.h"

namespace Zorvik {

namespace {

/// The matrix that undoes `pose`'s: it moves back, turns back, and then undoes the scale along the pose's own axes.
/// A scale of 0 gives elements that are not finite, as the inverse transform has.
Matrix4x4 inverseMatrixOf(const Transform& pose) {
    const Matrix3x3 turn = pose.get_quaternion().normalized().toMatrix3x3();
    const Vector3 shrink = Vector3::ONE / pose.get_scale();
    Matrix4x4 inverse;
    for (uint32_t c = 0; c < 3; ++c) {
        const Vector3 turnedBack = turn.column(c) * shrink[c];
        for (uint32_t r = 0; r < 3; ++r)
            inverse(c, r) = turnedBack[r];
    }
    const Vector3& position = pose.get_position();
    const Vector3 back = -(inverse.column(0).xyz() * position.x + inverse.column(1).xyz() * position.y +
                           inverse.column(2).xyz() * position.z);
    inverse.setColumn(3, {back, 1.0f});
    return inverse;
}

} // namespace

SkelBone::SkelBone(Skeleton& skeleton, const String& name, const Transform& bindPose, uint32_t index, SkelBone* parent)
    : Bone(name), skeleton(&skeleton), parent(parent), index(index), inverseBindTransform(bindPose.inverse()),
      inverseBindMatrix(inverseMatrixOf(bindPose)) {
    editXForm() = bindPose;
    if (parent) {
        siblingIndex = parent->children.add(this);
        localTransform = bindPose.relativeTo(parent->get_xForm());
    }
    blender = Blender(parent ? localTransform : bindPose);
}

Entity* SkelBone::get_owner() {
    return skeleton ? skeleton->getObject() : nullptr;
}

void SkelBone::notify(UpdateType change) {
    refreshMatrix(change);
    Bone::notify(change);
}

void SkelBone::notifyOthers(const zObserver* except, UpdateType change) {
    refreshMatrix(change);
    Bone::notifyOthers(except, change);
}

void SkelBone::setRotation(const Quaternion& rotation) {
    Bone::setRotation(rotation * inverseBindTransform.get_quaternion().inverse());
}

void SkelBone::setScale(const Vector3& scale) {
    Bone::setScale(scale / inverseBindTransform.get_scale());
}

void SkelBone::place(const Transform& transform, UpdateType change) {
    setTransform(transform, change, true);
}

void SkelBone::setTransform(const Transform& world, UpdateType parts, bool updateBlender) {
    // `world` may be the transform of a descendant, which is about to move.
    const Transform target = world;
    if (updateBlender && !isCollapsed(getParentFrame()))
        blender.offsetTo(target.relativeTo(getParentFrame()));
    carryDescendants(target);
    copyParts(target, editXForm(), parts);
    notify(parts);
}

const Transform& SkelBone::getParentFrame() const {
    if (parent)
        return parent->get_xForm();
    return skeleton ? skeleton->getObjectTransform() : Transform::IDENTITY;
}

SkelBone* SkelBone::firstLeaf() {
    SkelBone* bone = this;
    while (!bone->children.isEmpty())
        bone = bone->children[0];
    return bone;
}

Transform SkelBone::poseUnder(const SkelBone& ancestor) const {
    Transform pose;
    for (const SkelBone* bone = this; bone != &ancestor; bone = bone->parent)
        pose = bone->blender.getLocalPose() * pose;
    return pose;
}

void SkelBone::carryDescendants(const Transform& world) {
    // A walk without recursion: a file may chain more bones than a fiber's stack has room for.
    const Transform before = get_xForm();
    for (SkelBone* bone = firstLeaf(); bone != this;) {
        // A scale of 0, which is how a limb is hidden, has wiped out where the descendants were.
        const Transform held = isCollapsed(before) ? bone->poseUnder(*this) : bone->get_xForm().relativeTo(before);
        bone->editXForm() = world * held;
        bone->notify(UPDATE_ALL);

        const Array<SkelBone*>& siblings = bone->parent->children;
        const uint32_t next = bone->siblingIndex + 1;
        bone = next < siblings.count() ? siblings[next]->firstLeaf() : bone->parent;
    }
}

void SkelBone::refreshMatrix(UpdateType change) {
    if (!skeleton || change == 0)
        return;
    skeleton->boneMatrices[index] = skeleton->skinningMatrix(get_xForm(), inverseBindMatrix);
}

void SkelBone::detach() {
    skeleton = nullptr;
    parent = nullptr;
    children.clear();
}

} // namespace Zorvik

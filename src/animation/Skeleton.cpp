/*
 * Builds a tree of bones, keeps it in place with its object and holds a skinning matrix for each
 * bone. `interpolate` has the blenders pose the bones, while `followObject` carries the whole tree
 * along when the object moves. In `allBones` a parent stands before its children and each bone at
 * its own index, which copying and interpolating rely on.
 */
#include "animation/Skeleton.h"

#include "core/math/Collapsed.h"
#include "render/Model.h"
#include "scene/Object.h"

namespace Zorvik {

namespace {

constexpr Observable::Priority SKELETON_PRIORITY = 1;

} // namespace

Skeleton::Skeleton(std::span<const zBindPose> bindPoses, Object* object) {
    for (const zBindPose& pose : bindPoses)
        addBone(pose.name, pose.transform, pose.parent);
    // Comes after the bones exist, since attaching carries them from the model's space to where
    // the object stands.
    attach(object);
}

Skeleton::Skeleton(const Skeleton& other, Object* object) : zRefBase(), zObserver() {
    for (const SharedPtr<SkelBone>& source : other.allBones) {
        // The parent's copy already exists, at the same index as its source.
        SkelBone* parent = source->parent ? allBones[source->parent->index].get() : nullptr;
        auto* bone = new SkelBone(*this, source->get_name(), source->get_xForm(), source->index, parent);
        // The constructor took the bone's present pose for its bind pose, so what it derived from
        // that is replaced by the real bind data.
        bone->inverseBindTransform = source->inverseBindTransform;
        bone->inverseBindMatrix = source->inverseBindMatrix;
        bone->localTransform = source->localTransform;
        bone->blender = source->blender;
        allBones.add(bone);
    }

    const auto copyOf = [this](const SkelBone* bone) { return bone ? allBones[bone->index].get() : nullptr; };
    for (const SkelBone* bone : other.bones)
        bones.add(copyOf(bone));
    for (const auto& [name, bone] : other.bonesByName)
        bonesByName.insert(name, copyOf(bone));
    rootBone = copyOf(other.rootBone);
    boneMatrices = other.boneMatrices;
    // The copied bones still stand where the other skeleton's object put them. `attach` needs that
    // transform to carry them over to the new object.
    setObjectTransform(other.objectTransform);
    attach(object);
}

Skeleton::~Skeleton() {
    if (object)
        object->removeObserver(this, Observable::Notification::Both);
    for (const SharedPtr<SkelBone>& bone : allBones)
        bone->detach();
}

SkelBone* Skeleton::getBone(const String& name) const {
    SkelBone* const* bone = bonesByName.get(name);
    return bone ? *bone : nullptr;
}

// Counts through `bones`, which leaves out repeated names, so this index can differ from
// `getIndex`. With bones named a, a and b, index 1 is b, whose own index is 2.
SkelBone* Skeleton::getBone(uint32_t index) const {
    return bones[index];
}

void Skeleton::setRootBone(const String& name) {
    if (SkelBone* bone = getBone(name)) {
        rootBone = bone;
        // The bone is set to where it already stands, which makes it and its descendants notify.
        set_xForm(bone->get_xForm());
    }
}

const Transform& Skeleton::get_xForm() const {
    return rootBone ? rootBone->get_xForm() : objectTransform;
}

void Skeleton::set_xForm(const Transform& transform) {
    if (rootBone)
        rootBone->setTransform(transform, Observable::UPDATE_ALL, false);
}

void Skeleton::resolve() {
    for (const SharedPtr<SkelBone>& bone : allBones)
        bone->blender.resolve();
}

bool Skeleton::interpolate(float alpha) {
    bool unsettled = false;
    for (const SharedPtr<SkelBone>& bone : allBones) {
        // Any bone can be made the root by name, and it is then posed under the object even if it
        // has a parent.
        const SkelBone* parent = bone == rootBone ? nullptr : bone->parent;
        // A pose is relative to the parent, so a bone has to be written anew once its parent has
        // moved, even if its own blender has nothing new. One pass is enough, as the parent's turn
        // came earlier.
        if (parent && parent->lastWritten != 0)
            bone->blender.invalidate(Observable::UPDATE_ALL);
        bone->lastWritten = bone->blender.interpolate(*bone, alpha, parent ? parent->get_xForm() : objectTransform);
        unsettled |= bone->blender.getFlags() != 0;
    }
    return unsettled;
}

void Skeleton::addBone(const String& name, const Transform& bindPose, uint32_t parentIndex) {
    // An index with the top bit set means no parent, such as UINT32_MAX, which is -1 when read as
    // signed.
    const bool isRoot = static_cast<int32_t>(parentIndex) < 0;
    // The array reports a parent that is no earlier record, and yields null.
    SkelBone* parent = isRoot ? nullptr : allBones[parentIndex].get();
    auto* bone = new SkelBone(*this, name, bindPose, allBones.count(), parent);
    allBones.add(bone);
    boneMatrices.add(Matrix4x4());
    if (!rootBone)
        rootBone = bone;
    // The first bone keeps a repeated name. A later one is posed like the others, but can't be
    // found by name.
    if (!bonesByName.contains(name)) {
        bonesByName.insert(name, bone);
        bones.add(bone);
    }
}

Matrix4x4 Skeleton::skinningMatrix(const Transform& world, const Matrix4x4& inverseBind) const {
    // The matrix of `world.relativeTo(objectTransform)`, without the transform. It is multiplied with `inverseBind` as
    // a matrix, not as a transform: a product of transforms has no room for a stretch along the axes of a turned bind
    // pose, and it would stretch the vertices along the model's axes instead.
    const Vector3& objectScale = objectTransform.get_scale();
    const Matrix3x3 turn = (objectRotationInverse * world.get_quaternion()).normalized().toMatrix3x3();
    const Vector3 scale = world.get_scale() / objectScale;
    // The object's scale is divided out before its turn is undone, the reverse of how they were
    // applied. Under a scale of 2 on every axis, a bone 6 units from the object in the world
    // stands 3 away here.
    const Vector3 position =
        objectRotationInverse.rotVector3((world.get_position() - objectTransform.get_position()) / objectScale);
    const Vector3 axes[] = {turn.column(0) * scale.x, turn.column(1) * scale.y, turn.column(2) * scale.z};
    const auto place = [&axes](const Vector4& v) { return axes[0] * v.x + axes[1] * v.y + axes[2] * v.z; };

    Matrix4x4 matrix;
    for (uint32_t c = 0; c < 3; ++c)
        matrix.setColumn(c, {place(inverseBind.column(c)), 0.0f});
    // `place` ignores w, so the position is added by hand, and just to this column, which holds a
    // point rather than a direction.
    matrix.setColumn(3, {place(inverseBind.column(3)) + position, 1.0f});
    return matrix;
}

// `skinningMatrix` uses both values, so they have to change together.
void Skeleton::setObjectTransform(const Transform& transform) {
    objectTransform = transform;
    objectRotationInverse = transform.get_quaternion().inverse();
}

void Skeleton::attach(Object* owner) {
    object = owner;
    if (!object)
        return;
    object->addObserver(this, SKELETON_PRIORITY, &Skeleton::onObjectChanged);
    object->addDestructionObserver(this, SKELETON_PRIORITY, &Skeleton::onObjectDestroyed);
    followObject();
}

void Skeleton::followObject() {
    const Transform after = object->get_xForm();
    // Bones that were flattened by a scale of 0 could never be brought back, so they sit that out.
    if (after == objectTransform || isCollapsed(after))
        return;

    const Transform before = objectTransform;
    setObjectTransform(after);
    // Every bone is moved before the first one notifies, so observers find the whole skeleton in
    // its new place. An unturned, unscaled object that goes from x = 0 to x = 5 takes a bone from
    // 1 to 6.
    for (const SharedPtr<SkelBone>& bone : allBones)
        bone->editXForm() = after * bone->get_xForm().relativeTo(before);
    // The skinning matrices are relative to the object, so they stay as they are.
    for (uint32_t i = allBones.count(); i-- > 0;)
        allBones[i]->Bone::notify(Observable::UPDATE_ALL);
}

void Skeleton::onObjectChanged(const void* /*observable*/, Observable::UpdateType /*change*/) {
    followObject();
}

void Skeleton::onObjectDestroyed(const void* /*observable*/) {
    // Clearing `object` keeps the destructor from reaching for it. The bones stay where they are,
    // as `objectTransform` is kept.
    std::exchange(object, nullptr)->removeObserver(this, Observable::Notification::Update);
}

} // namespace Zorvik

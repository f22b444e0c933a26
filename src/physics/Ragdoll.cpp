#include "physics/Ragdoll.h"

#include "animation/Animator.h"
#include "animation/Skeleton.h"
#include "core/math/Collapsed.h"
#include "scene/BoundingVolume.h"
#include "scene/Object.h"

#include <tuple>

namespace Zorvik {

namespace {

using UpdateType = Observable::UpdateType;

constexpr Observable::Priority RAGDOLL_PRIORITY = 1;

constexpr float REST_SPEED = 0.04f;
constexpr float REST_ANGULAR_SPEED = 1.0f;
constexpr uint32_t REST_EVALUATIONS = 5;
constexpr float REST_TIME = 3.0f;

bool isMoving(const Entity& bone) {
    return bone.get_linVel().length2() > REST_SPEED * REST_SPEED ||
           bone.get_angVel().length2() > REST_ANGULAR_SPEED * REST_ANGULAR_SPEED;
}

/// The parts that differ by more than rounding.
UpdateType partsChanged(const Transform& before, const Transform& after) {
    // The turn between two rotations has no vector part when they are equal, nor when one
    // quaternion is the negative of the other, which is the same rotation.
    const Quaternion turn = after.get_quaternion() * before.get_quaternion().inverse();
    return (Vector3(turn.x, turn.y, turn.z).isZero() ? 0 : Observable::UPDATE_ROTATION) |
           ((after.get_position() - before.get_position()).isZero() ? 0 : Observable::UPDATE_POSITION) |
           (after.get_scale() == before.get_scale() ? 0 : Observable::UPDATE_SCALE);
}

} // namespace

Ragdoll::Ragdoll() = default;

Ragdoll::~Ragdoll() {
    // Detaching comes first, while the bones are still linked. Shared owners may keep bones after
    // the ragdoll is gone, so their pointer to it is cleared.
    setObject(nullptr);
    for (const auto& [name, bone] : bones)
        bone->ragdoll = nullptr;
}

template <class Visit>
void Ragdoll::forEachProxy(Visit visit) const {
    for (const auto& [name, bone] : bones) {
        if (Proxy* proxy = bone->get_proxy())
            visit(*proxy);
    }
}

void Ragdoll::setObject(Object* newObject) {
    if (newObject == object)
        return;
    if (object) {
        object->removeObserver(this, Observable::Notification::Both);
        // Needs the old object, so it runs before the pointer changes. The bones stay in the map
        // but lose their skeleton bones, and the mass of zero makes the next update run setMode.
        stopCarryingObject();
        for (const auto& [name, bone] : bones)
            bone->skelBone = nullptr;
        standIns.clear();
        rootBone = nullptr;
        totalMass = 0.0f;
    }

    object = newObject;
    if (!object)
        return;
    // The skeleton has to be there from now on to follow the object.
    std::ignore = object->get_skeleton();
    object->addObserver(this, RAGDOLL_PRIORITY, &Ragdoll::onObjectChanged);
}

SharedPtr<RagBone> Ragdoll::addBone(const String& name, const String& skelBoneName) {
    if (RagBone* known = getBone(name))
        return known;
    const Skeleton* skeleton = object ? object->get_skeleton() : nullptr;
    SkelBone* skelBone = skeleton ? skeleton->getBone(skelBoneName) : nullptr;
    if (!skelBone)
        return nullptr;

    standIns.resize(static_cast<uint32_t>(skeleton->getAllBones().size()));
    RagBone*& standIn = standIns[skelBone->getIndex()];
    if (standIn)
        return nullptr;

    standIn = new RagBone(*this, name, *skelBone);
    bones.insert(name, standIn);
    if (skelBone == skeleton->getRootBone())
        rootBone = standIn;
    seenObjectTransform = object->get_xForm();
    return standIn;
}

void Ragdoll::removeBone(const String& name) {
    // The bone goes last: releasing its proxy's listeners may run script code.
    const SharedPtr<RagBone> bone(getBone(name));
    if (!bone)
        return;
    bones.remove(name);
    bone->ragdoll = nullptr;
    if (const SkelBone* skelBone = std::exchange(bone->skelBone, nullptr))
        standIns[skelBone->getIndex()] = nullptr;
    // update uses the root bone whenever objectFrame is set, so the two are dropped together.
    if (bone == rootBone) {
        rootBone = nullptr;
        objectFrame.reset();
    }
    // The counts shrink with the bone, or the others could not reach the total in checkRest: with
    // 3 of 4 at rest, removing the moving one leaves 3 of 3.
    dynamicBoneCount -= bone->isCounted ? 1 : 0;
    rest.boneCount -= bone->isResting ? 1 : 0;
}

RagBone* Ragdoll::getBone(const String& name) const {
    const SharedPtr<RagBone>* bone = bones.get(name);
    return bone ? bone->get() : nullptr;
}

void Ragdoll::set_gravity(const Vector3& newGravity) {
    gravity = newGravity;
    forEachProxy([this](Proxy& proxy) { proxy.set_gravity(gravity); });
}

void Ragdoll::set_collisionGroupBitmask(zCollisionGroupBitmask mask) {
    group = mask;
    forEachProxy([mask](Proxy& proxy) { proxy.set_collisionGroupBitmask(mask); });
}

void Ragdoll::set_collidesWithBitmask(zCollisionGroupBitmask mask) {
    collidesWith = mask;
    forEachProxy([mask](Proxy& proxy) { proxy.set_collidesWithBitmask(mask); });
}

void Ragdoll::update(float fraction) {
    if (nearlyEqual(fraction, 0.0f) || !object)
        return;
    // A mass of zero means that it hasn't been summed yet or that no counted bone with joints has
    // any, so setMode is tried again.
    if (totalMass == 0.0f)
        setMode(controller.get_mode());
    if (controller.get_mode() != CM_PHYSICSDRIVEN)
        return;

    if (objectFrame) {
        const Vector3 position = (rootBone->get_xForm() * *objectFrame).get_position();
        // Noted first, so that the notification doesn't look like a move from outside.
        seenObjectTransform.setPosition(position);
        object->setPosition(position);
    }

    for (const auto& [name, bone] : bones)
        checkRest(*bone, fraction);

    const Animator* animator = object->get_animator();
    const bool useBlender = animator && animator->isPlaying();
    for (const RagBone* bone : standIns) {
        if (bone)
            applyBonePose(*bone, useBlender);
    }
}

void Ragdoll::applyBonePose(const RagBone& bone, bool useBlender) {
    SkelBone* skelBone = bone.skelBone;
    if (!skelBone)
        return;

    skelBone->editXForm() = bone.get_xForm();
    if (useBlender) {
        const SkelBone* parent = skelBone->getParent();
        // The blender is given local transforms; a bone without a parent is taken relative to the
        // object.
        const Transform local = bone.get_xForm().relativeTo(parent ? parent->get_xForm() : seenObjectTransform);
        skelBone->blender.add(local, skelBone->weight, Observable::UPDATE_ALL);
    } else {
        skelBone->notify(Observable::UPDATE_ALL);
    }
    followParent(*skelBone, useBlender);
}

void Ragdoll::followParent(SkelBone& top, bool useBlender) {
    // A walk without recursion: a file may chain more bones than a fiber's stack has room for.
    followers.add(&top);
    while (!followers.isEmpty()) {
        const SkelBone& parent = *followers.last();
        followers.truncate(followers.count() - 1);
        for (SkelBone* child : parent.getChildren()) {
            if (standIns[child->getIndex()])
                continue;
            child->editXForm() = parent.get_xForm() * child->getLocalTransform();
            if (useBlender)
                child->blender.add(child->getLocalTransform(), child->weight, Observable::UPDATE_ALL);
            else
                child->notify(Observable::UPDATE_ALL);
            followers.add(child);
        }
    }
}

void Ragdoll::setMode(zControlMode mode) {
    dynamicBoneCount = 0;
    totalMass = 0.0f;
    Vector3 weightedSum;
    for (const auto& [name, bone] : bones) {
        bone->isCounted = switchBone(*bone, mode);
        if (!bone->isCounted)
            continue;
        ++dynamicBoneCount;
        // A counted bone has a proxy, as switchBone requires one. Masses of 2 at x = 0 and 6 at x
        // = 4 give 24 / 8, a centre at x = 3.
        if (const Proxy& proxy = *bone->get_proxy(); proxy.hasJoints()) {
            totalMass += proxy.get_mass();
            weightedSum += proxy.get_mass() * bone->get_position();
        }
    }

    // The volume must have its own offset back before carryObjectAt saves it, or the shifted one
    // would be kept as the original.
    stopCarryingObject();
    if (mode == CM_PHYSICSDRIVEN && rootBone && totalMass != 0.0f)
        carryObjectAt(weightedSum / totalMass);
    enable();
}

/// Tells whether the bone is dynamic in `CM_PHYSICSDRIVEN`, or has just been made kinematic.
bool Ragdoll::switchBone(RagBone& bone, zControlMode mode) {
    Proxy* proxy = bone.get_proxy();
    if (mode == CM_PHYSICSDRIVEN) {
        if (!proxy || proxy->get_type() == PT_STATIC)
            return false;
        if (proxy->get_type() == PT_KINEMATIC)
            proxy->set_type(PT_DYNAMIC);
        // Bullet is kept from putting single bones to sleep, since checkRest decides for the whole
        // ragdoll at once.
        proxy->get_autodisable().disable();
        return true;
    }
    if (mode != CM_ANIMATIONDRIVEN && mode != CM_CHARACTERDRIVEN)
        return false;

    const bool turnsKinematic = mode == CM_ANIMATIONDRIVEN && proxy && proxy->get_type() == PT_DYNAMIC;
    if (turnsKinematic)
        proxy->set_type(PT_KINEMATIC);
    bone.set_angVel({});
    bone.set_linVel({});
    if (bone.skelBone)
        bone.skelBone->blender.reset();
    return turnsKinematic;
}

void Ragdoll::carryObjectAt(const Vector3& centerOfMass) {
    const Transform carried(object->get_quaternion(), centerOfMass, object->get_scale());
    // At a scale of 0 there is no telling where anything lies in the object or the bone.
    if (isCollapsed(carried) || isCollapsed(rootBone->get_xForm()))
        return;
    // This is the object, moved to the centre of mass, as seen from the root bone; update
    // multiplies it back to find the object's position. After the early return it stays empty and
    // the object isn't moved.
    objectFrame = carried.relativeTo(rootBone->get_xForm());

    // The object is about to jump to the centre of mass, and its mesh isn't.
    if (BoundingVolume* volume = object->getBoundingVolume()) {
        savedVolumeOffset = volume->getOffset();
        // The opposite shift keeps the volume in place: for an unrotated object of scale 1 with
        // its centre of mass one unit above it, the volume goes one unit down.
        volume->setOffset(object->get_xForm().relativeTo(carried) * *savedVolumeOffset);
    }
}

void Ragdoll::stopCarryingObject() {
    if (BoundingVolume* volume = object->getBoundingVolume(); volume && savedVolumeOffset)
        volume->setOffset(*savedVolumeOffset);
    savedVolumeOffset.reset();
    objectFrame.reset();
}

void Ragdoll::setEnabled(bool enable) {
    isEnabled = enable;
    // The shared count and the bones' flags are reset together, since rest.boneCount is the number
    // of flags set.
    rest = {};
    for (const auto& [name, bone] : bones)
        bone->isResting = false;
    forEachProxy([enable](Proxy& proxy) { enable ? proxy.enable() : proxy.disable(); });
}

void Ragdoll::checkRest(RagBone& bone, float fraction) {
    const Proxy* proxy = bone.get_proxy();
    if (!rest.hasStepped || !proxy || proxy->get_type() != PT_DYNAMIC)
        return;

    if (isMoving(bone)) {
        rest.evaluations = 0;
        rest.time = 0.0f;
        if (std::exchange(bone.isResting, false))
            --rest.boneCount;
        return;
    }
    if (!std::exchange(bone.isResting, true))
        ++rest.boneCount;
    if (rest.boneCount < dynamicBoneCount)
        return;

    // This runs for each bone checked while all are at rest, so it counts checks, not updates. If
    // three bones come to rest in one update, that update ends at 1, the next at 4, and the one
    // after reaches 5 and disables, unless the time runs out first.
    rest.time += fraction;
    if (++rest.evaluations >= REST_EVALUATIONS || rest.time >= REST_TIME)
        disable();
}

void Ragdoll::onObjectChanged(const void* /*observable*/, UpdateType change) {
    // update notes the position it sets beforehand, so its own move leaves no part changed and
    // ends here.
    const UpdateType changed = change & partsChanged(seenObjectTransform, object->get_xForm());
    if (changed == 0)
        return;
    seenObjectTransform = object->get_xForm();

    // The skeleton observes the object too, but may not have had its turn.
    if (Skeleton* skeleton = object->peekSkeleton())
        skeleton->followObject();

    // Position and rotation are copied whatever has changed, as turning or scaling the object also
    // moves its bones.
    const UpdateType parts = changed | Observable::UPDATE_ROTATION | Observable::UPDATE_POSITION;
    for (RagBone* bone : standIns) {
        if (!bone)
            continue;
        copyParts(bone->skelBone->get_xForm(), bone->editXForm(), parts);
        bone->notify(parts);
    }
}

} // namespace Zorvik

#include "animation/ModelKeyframeController.h"

#include "animation/Bezier.h"
#include "animation/ModelAnimation.h"
#include "animation/Skeleton.h"

#include <algorithm>
#include <cmath>

namespace Zorvik {

namespace {

const ModelKeyFrame* frameOf(Animation& animation, uint32_t index) {
    return index < animation.get_totalframes() ? static_cast<ModelKeyFrame*>(animation.getFrame(index)) : nullptr;
}

} // namespace

ModelKeyframeController::ModelKeyframeController(const Skeleton& skeleton, Animation& animation, bool loop, float speed)
    : KeyframeController(animation, RM_NONE, loop, speed) {
    const ModelKeyFrame* first = frameOf(animation, 0);
    if (!first || !skeleton.getRootBone())
        return;
    if (const Transform* root = first->find(skeleton.getRootBone()->getIndex()))
        setFirstRoot(*root);
}

void ModelKeyframeController::advance(float dt) {
    ended = false;
    if (!(animation->totaltime > 0.0f))
        return;

    const uint32_t frameCount = std::max(animation->get_totalframes(), 1u);
    const bool wentRound = advanceTime(dt);
    const bool onWrapFrame = locateFrames(frameCount);
    ended = wentRound || onWrapFrame;
    if (!ended)
        return;

    if (onWrapFrame)
        skipWrapFrame();
    if (loop)
        restartRootMotion();
    else
        frame = nextFrame = isBackwards() ? 0 : frameCount - 1;
}

/// Tells whether the two frames lie on either side of the animation's end.
bool ModelKeyframeController::locateFrames(uint32_t frameCount) {
    fraction = 0.0f;
    if (!(animation->timestep > 0.0f))
        return false;

    double whole = 0.0;
    fraction = static_cast<float>(std::modf(double{time} / animation->timestep, &whole));
    frame = static_cast<uint32_t>(std::fmod(whole, frameCount));
    if (!isBackwards()) {
        nextFrame = (frame + 1) % frameCount;
        return frame > nextFrame;
    }

    // Backwards, a step runs from its own frame to the one before. If the last frame has no step, all move up by one.
    const bool lastFrameHasStep = animation->totaltime > (static_cast<float>(frameCount) - 0.5f) * animation->timestep;
    if (!lastFrameHasStep)
        frame = std::min(frame + 1, frameCount - 1);
    nextFrame = (frame == 0 ? frameCount : frame) - 1;
    fraction = 1.0f - fraction;
    return frame < nextFrame;
}

void ModelKeyframeController::skipWrapFrame() {
    const float covered = fraction * animation->timestep;
    time = isBackwards() ? animation->totaltime - covered : covered;
    fraction = isBackwards() ? 0.0f : 1.0f;
}

void ModelKeyframeController::apply(Blender& objectBlender, Skeleton* skeleton) {
    const ModelKeyFrame* from = frameOf(*animation, frame);
    const ModelKeyFrame* to = frameOf(*animation, nextFrame);
    if (!skeleton || !from || !to)
        return;

    const std::span<const SharedPtr<SkelBone>> bones = skeleton->getAllBones();
    const SkelBone* root = skeleton->getRootBone();
    // Each bone stands at its own index, so the bones themselves are only reached to add to their blenders.
    for (uint32_t index = 0; index < bones.size(); ++index) {
        const Transform* a = from->find(index);
        const Transform* b = to->find(index);
        if (!a || !b)
            continue;
        SkelBone& bone = *bones[index];
        const Quaternion rotation = bezier(fraction, a->get_quaternion(), b->get_quaternion()).normalized();
        const Vector3 position = bezier(fraction, a->get_position(), b->get_position());
        if (&bone != root) {
            bone.blender.add(rotation, position, b->get_scale(), bone.weight, Observable::UPDATE_ALL);
            continue;
        }
        Transform pose(rotation, position, b->get_scale());
        extractRootMotion(pose, objectBlender);
        bone.blender.add(pose, bone.weight, Observable::UPDATE_ALL);
    }
}

void ModelKeyframeController::extractRootMotion(Transform& root, Blender& objectBlender) {
    if (drivesObject()) {
        rootMotionTransform = rootStart * Transform(Quaternion(), root.get_position() - firstRoot.get_position());
        objectBlender.add(rootMotionTransform, 1.0f, Observable::UPDATE_POSITION);
    }
    if (drivesObject() || rootMotion == RM_DISABLED)
        root.setPosition(firstRoot.get_position());
}

} // namespace Zorvik

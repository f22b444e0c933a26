#include "animation/ModelKeyframeController.h"

#include "animation/Bezier.h"
#include "animation/ModelAnimation.h"
#include "animation/Skeleton.h"

#include <algorithm>
#include <cmath>

namespace Zorvik {

namespace {

/// How much of a step the length has to count beyond the last frame for that frame to have a step of its own. Lengths
/// that count a step for the last frame count a whole one, and others less than one, but both can be rounded.
constexpr float WHOLE_LAST_STEP = 0.99f;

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

    // Backwards, a step runs from its own frame to the one before, where the length counts a whole step for the last
    // frame. Otherwise each step runs down from the frame above it, which is the step that forwards runs up, and
    // what the length holds beyond the last frame is passed over as it is forwards: a loop starts from the last
    // frame.
    const float lastFrameTime = static_cast<float>(frameCount - 1) * animation->timestep;
    const bool lastFrameHasStep = animation->totaltime > lastFrameTime + WHOLE_LAST_STEP * animation->timestep;
    if (!lastFrameHasStep && frameCount > 1) {
        if (time >= lastFrameTime) {
            time = std::max(time - (animation->totaltime - lastFrameTime), 0.0f);
            fraction = static_cast<float>(std::modf(double{time} / animation->timestep, &whole));
            frame = static_cast<uint32_t>(std::fmod(whole, frameCount));
        }
        // Rounding can leave the time on the last frame itself, which is the top of the step below it.
        if (frame >= frameCount - 1) {
            frame = frameCount - 2;
            fraction = 1.0f;
        }
        ++frame;
    }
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

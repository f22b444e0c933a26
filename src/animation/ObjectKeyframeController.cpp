/*
 * Walks along the curves of an object animation and hands the sampled pose to the object's
 * blender. `advance` moves a position that is counted in curves, deals with the end and stores the
 * pose along with the parts it sets. `apply` then takes that pose relative to the first keyframe
 * and puts it on top of `rootStart`. Until a curve has been sampled, `poseParts` is 0 and `apply`
 * adds nothing.
 */
#include "animation/ObjectKeyframeController.h"

#include "animation/Blender.h"
#include "animation/ObjectAnimation.h"
#include "core/Log.h"

#include <algorithm>
#include <cmath>

namespace Zorvik {

ObjectKeyframeController::ObjectKeyframeController(ObjectAnimation& animation, bool loop, float speed)
    : KeyframeController(animation, loop ? RM_ANIMATIONDRIVEN_LOOP : RM_ANIMATIONDRIVEN, loop, speed),
      source(animation) {
    if (animation.get_totalframes() == 0)
        return;
    setFirstRoot(animation.getFrame(0)->transform);
    rootStartInverse = firstRoot.inverse();
}

void ObjectKeyframeController::advance(float dt) {
    ended = false;
    // A step that isn't finite would carry over into `progress` and spoil the steps after it.
    if (rootMotion == RM_DISABLED || !(source.totaltime > 0.0f) || !std::isfinite(speed * dt))
        return;

    advanceTime(dt);
    if (source.getCurves().isEmpty()) {
        logWarning(
            concat("Unbuild ObjectAnimation with name: \"", source.get_name(), "\" call build() on the animation."));
        return;
    }
    if (source.timestep > 0.0f)
        frame = static_cast<uint32_t>(std::min<double>(time / source.timestep, UINT32_MAX));
    advanceCurves(dt);
}

void ObjectKeyframeController::advanceCurves(float dt) {
    const double length = source.getCurves().count();
    const double first = isBackwards() ? length : 0.0;
    const double last = length - first;
    // Time turned into curves: at a speed of 2 and a time step of 0.1, a `dt` of 0.05 covers one
    // curve. Without a time step the whole way is covered at once. `length` isn't 0 here, as
    // `advance` returns when there are no curves.
    const double step = source.timestep > 0.0f ? double{speed * dt} / source.timestep : (last - first) / length;
    // A `build` may have shortened the animation since the last step.
    double reached = std::min(progress.value_or(first), length) + step;

    ended = isBackwards() ? reached <= last : reached >= last;
    if (isFinished()) {
        frame = isBackwards() ? 0 : std::max(source.get_totalframes(), 1u) - 1;
        progress.reset();
        sampleCurves(last);
        return;
    }
    if (ended) {
        // Carries what overshot the end into the next round. With 4 curves, 4.5 becomes 0.5
        // forwards, and -0.5 becomes 3.5 backwards, since `fmod` keeps the sign.
        reached = first + std::fmod(reached, length);
        restartRootMotion();
    }
    progress = reached;
    sampleCurves(std::clamp(reached, 0.0, length));
}

void ObjectKeyframeController::sampleCurves(double at) {
    const Array<Curve>& curves = source.getCurves();
    // The very end belongs to the last curve: with 4 curves, 4.0 gives index 3 and a fraction of
    // 1.
    const uint32_t index = std::min(static_cast<uint32_t>(at), curves.count() - 1);
    pose = Transform::IDENTITY;
    curves[index].sample(static_cast<float>(at - index), pose);
    // Keyframes have no scale of their own, so the object keeps its.
    poseParts = curves[index].keyFlags & (Observable::UPDATE_ROTATION | Observable::UPDATE_POSITION);
}

void ObjectKeyframeController::apply(Blender& objectBlender, Skeleton* /*skeleton*/) {
    if (rootMotion == RM_DISABLED || source.get_totalframes() == 0 || poseParts == 0)
        return;
    // In this order a turn swings the object round the first keyframe's position. Existing animations rely on it.
    rootMotionTransform = rootStart * (pose * rootStartInverse);
    objectBlender.add(rootMotionTransform, 1.0f, poseParts);
}

} // namespace Zorvik

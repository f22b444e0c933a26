#pragma once

#include "animation/Animator.h"
#include "animation/ModelAnimation.h"
#include "animation/Skeleton.h"
#include "render/Model.h"
#include "scene/Object.h"

namespace Zorvik::Test {

[[nodiscard]] inline Transform at(float x, float y, float z) {
    return {Quaternion(), {x, y, z}};
}

[[nodiscard]] inline Quaternion aboutZ(float angle) {
    return {Vector3::UNIT_Z, angle};
}

/// A model without surfaces whose bones "b0", "b1"... form a chain along +Y, one unit apart, from the origin.
[[nodiscard]] inline SharedPtr<Model> makeChainModel(uint32_t boneCount) {
    auto model = makeShared<Model>("chain");
    for (uint32_t i = 0; i < boneCount; ++i)
        model->bindPoses.add({concat("b", i), at(0, float(i), 0), i == 0 ? zBindPose::NO_PARENT : i - 1});
    return model;
}

/// An object with that model and an animator.
[[nodiscard]] inline SharedPtr<Object> makeChain(uint32_t boneCount) {
    auto object = makeShared<Object>();
    object->set_model(makeChainModel(boneCount).get());
    object->set_animator(new Animator);
    return object;
}

/// A clip of the first `boneCount` bones, each placed under its parent by `pose(frame, bone)`. Its length runs from
/// the first frame to the last.
template <class Pose>
[[nodiscard]] SharedPtr<ModelAnimation> makeClip(uint32_t frameCount, float frameRate, uint32_t boneCount, Pose pose) {
    auto clip = makeShared<ModelAnimation>("clip", "clip", frameCount);
    clip->timestep = 1.0f / frameRate;
    clip->totaltime = float(frameCount - 1) / frameRate;
    for (uint32_t frame = 0; frame < frameCount; ++frame)
        for (uint32_t bone = 0; bone < boneCount; ++bone)
            clip->getFrame(frame)->transforms[bone] = pose(frame, bone);
    return clip;
}

/// A clip in which the root stands at x = 1 in the first frame, and one unit further in each later one.
[[nodiscard]] inline SharedPtr<ModelAnimation> makeWalk(uint32_t frameCount, float frameRate) {
    return makeClip(frameCount, frameRate, 1, [](uint32_t frame, uint32_t) { return at(float(frame + 1), 0, 0); });
}

} // namespace Zorvik::Test

#pragma once

#include "animation/KeyframeController.h"

namespace Zorvik {

/// Plays a model animation, or a range of one, on a skeleton. It starts in `RM_NONE`.
///
/// Where the animation's length counts a step for its last frame, that step is skipped: reaching the last frame is
/// the end, and a loop shows the first frame in its place. Where it counts less than a step, backwards play passes
/// over what it counts beyond the last frame, as forwards play does, so that a loop starts from the last frame.
class ModelKeyframeController final : public KeyframeController {
public:
    ModelKeyframeController(const Skeleton& skeleton, Animation& animation, bool loop, float speed);

    void advance(float dt) override;
    void apply(Blender& objectBlender, Skeleton* skeleton) override;

    /// The pose lies `getFraction` of the way from `getFrame` to `getNextFrame`.
    [[nodiscard]] uint32_t getNextFrame() const { return nextFrame; }
    [[nodiscard]] float getFraction() const { return fraction; }

private:
    bool locateFrames(uint32_t frameCount);
    void skipWrapFrame();
    void extractRootMotion(Transform& root, Blender& objectBlender);

    uint32_t nextFrame = 0;
    float fraction = 0.0f;
};

} // namespace Zorvik

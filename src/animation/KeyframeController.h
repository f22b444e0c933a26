#pragma once

#include "animation/Animation.h"
#include "core/SharedPtr.h"
#include "core/math/Transform.h"

namespace Zorvik {

class Blender;
class Skeleton;

/// What becomes of the way that an animation's root travels.
enum zRootMotionType : uint32_t {
    RM_NONE = 0,                 ///< It stays in the animation.
    RM_DISABLED = 1,             ///< It is removed. An object animation stands still altogether.
    RM_ANIMATIONDRIVEN = 2,      ///< It moves the object, and each loop goes on from where the last one got to.
    RM_ANIMATIONDRIVEN_LOOP = 3, ///< It moves the object, and each loop starts at the first frame's place.
};

/// The playback of one animation on one object. It keeps the animation alive.
class KeyframeController {
public:
    KeyframeController(const KeyframeController&) = delete;
    KeyframeController& operator=(const KeyframeController&) = delete;
    virtual ~KeyframeController() = default;

    /// Called once, before the first `advance`.
    void start(const Vector3& objectPosition);

    /// Moves on by `dt` seconds times the speed. An animation without a length stays where it is, for ever.
    virtual void advance(float dt) = 0;

    /// Adds the present pose to the blenders that it is meant for. `skeleton` may be null.
    virtual void apply(Blender& objectBlender, Skeleton* skeleton) = 0;

    [[nodiscard]] Animation& getAnimation() const { return *animation; }
    [[nodiscard]] uint32_t getFrame() const { return frame; }

    /// Whether the last `advance` passed the end, or backwards the start.
    [[nodiscard]] bool hasEnded() const { return ended; }
    [[nodiscard]] bool isFinished() const { return ended && !loop; }

    [[nodiscard]] bool drivesObject() const {
        return rootMotion == RM_ANIMATIONDRIVEN || rootMotion == RM_ANIMATIONDRIVEN_LOOP;
    }

    zRootMotionType rootMotion;
    bool loop;
    float speed; ///< Negative plays backwards.

protected:
    KeyframeController(Animation& animation, zRootMotionType rootMotion, bool loop, float speed);

    [[nodiscard]] bool isBackwards() const { return speed < 0.0f; }

    /// Moves `time` on, round the animation's length, and tells whether it went round.
    bool advanceTime(float dt);

    void setFirstRoot(const Transform& root);
    void restartRootMotion();

    SharedPtr<Animation> animation;
    float time = 0.0f; ///< In [0, `totaltime`).
    uint32_t frame = 0;
    bool ended = false;
    Transform firstRoot;           ///< The root in the first frame.
    Transform rootStart;           ///< Where the present loop's root motion starts from.
    Transform rootMotionTransform; ///< What was last handed to the object's blender.
};

} // namespace Zorvik

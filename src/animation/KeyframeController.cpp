/*
 * Keeps the clock of one animation and the place where its root motion starts. `start` places the
 * root once, `advanceTime` reports each wrap, and `restartRootMotion` sets the starting point for
 * the next loop.
 */
#include "animation/KeyframeController.h"

#include <algorithm>
#include <cmath>

namespace Zorvik {

KeyframeController::KeyframeController(Animation& animation, zRootMotionType rootMotion, bool loop, float speed)
    : rootMotion(rootMotion), loop(loop), speed(speed), animation(&animation) {}

void KeyframeController::start(const Vector3& objectPosition) {
    if (rootMotion == RM_ANIMATIONDRIVEN)
        rootStart.setPosition(objectPosition);
    rootMotionTransform = rootStart;
}

bool KeyframeController::advanceTime(float dt) {
    const float length = animation->totaltime;
    const float reached = speed * dt + time;
    if (!std::isfinite(reached))
        return false;

    // `fmod` keeps the sign. With a length of 2, reaching -0.5 gives -0.5 and then 1.5, while
    // reaching exactly 2 gives 0 and counts as a wrap.
    time = std::fmod(reached, length);
    // The sum can round up to the length itself.
    if (time < 0.0f)
        time = std::min(time + length, std::nextafter(length, 0.0f));
    return reached < 0.0f || reached >= length;
}

void KeyframeController::setFirstRoot(const Transform& root) {
    firstRoot = root;
    rootStart = root;
}

void KeyframeController::restartRootMotion() {
    if (rootMotion == RM_ANIMATIONDRIVEN)
        rootStart.setPosition(rootMotionTransform.get_position());
    else if (rootMotion == RM_ANIMATIONDRIVEN_LOOP)
        rootStart = firstRoot;
}

} // namespace Zorvik

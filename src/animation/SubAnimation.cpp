/*
 * Presents a run of another animation's frames by shifting each index onto the source, which it
 * reaches through a weak reference at every lookup.
 */
#include "animation/SubAnimation.h"

#include <algorithm>

namespace Zorvik {

SubAnimation::SubAnimation(Animation& source, uint32_t frame1, uint32_t frame2)
    : Animation({}, {}, source.getResourceType()), source(&source) {
    uint32_t lastFrame = 0;
    if (const uint32_t available = source.get_totalframes(); available > 0) {
        // With 10 frames in the source, ends 12 and 4 give first 4, last 9 and a count of 6.
        firstFrame = std::min({frame1, frame2, available - 1});
        lastFrame = std::min(std::max(frame1, frame2), available - 1);
        frameCount = lastFrame - firstFrame + 1;
    }
    rename(concat(source.get_name(), ":", firstFrame, "-", lastFrame));
    timestep = source.timestep;
    totaltime = static_cast<float>(frameCount) * timestep;
}

KeyFrame* SubAnimation::getFrame(uint32_t index) {
    Animation* viewed = source.get();
    return viewed && frameCount > 0 ? viewed->getFrame(firstFrame + index) : nullptr;
}

} // namespace Zorvik

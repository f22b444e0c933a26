/*
 * Stores a skeleton's keyframes in an array sized on construction and hands them out by checked
 * index.
 */
#include "animation/ModelAnimation.h"

#include "core/Log.h"

namespace Zorvik {

ModelAnimation::ModelAnimation(String name, String resourceName, uint32_t frameCount)
    : Animation(std::move(name), std::move(resourceName), ResourceType::ModelAnimation) {
    // If the reservation fails there are no frames, and `get_totalframes` returns 0.
    if (frames.reserve(frameCount))
        frames.resize(frameCount);
}

ModelKeyFrame* ModelAnimation::getFrame(uint32_t index) {
    if (index >= frames.count()) {
        logError("Array index out of range!");
        return nullptr;
    }
    return &frames[index];
}

} // namespace Zorvik

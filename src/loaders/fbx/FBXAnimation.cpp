#include "loaders/fbx/FBXAnimation.h"

#include "animation/ModelAnimation.h"
#include "core/Log.h"
#include "loaders/fbx/ImportedScene.h"
#include "scene/resources/ResourcePool.h"

#include <cstdlib>

namespace Zorvik {
namespace {

/// Rounds down, also before time 0, so that a span never covers fewer frames than its length holds.
int64_t frameAt(int64_t time) {
    return time / TICKS_PER_FRAME - (time % TICKS_PER_FRAME < 0);
}

} // namespace

bool FBXAnimation::read(std::span<const ImportedNode* const> boneNodes, const ImportedScene& scene,
                        const SharedPtr<Model>& target) {
    model = target;
    for (const AnimationStack& stack : scene.stacks)
        if (!readStack(stack, boneNodes))
            return fail("Failed to parse animation");
    return true;
}

bool FBXAnimation::readStack(const AnimationStack& stack, std::span<const ImportedNode* const> boneNodes) {
    const String fullName(model->getName(), ":", stack.name);
    if (pool && pool->hasResource(fullName)) {
        if (const SharedPtr<Animation> cached = pool->getAnimation(fullName)) {
            model->animations.insert(stack.name, cached);
            return true;
        }
    }

    const int64_t duration = std::abs(stack.stop - stack.start);
    const int64_t frameCount = duration / TICKS_PER_FRAME + 1;
    if (frameCount * std::max<int64_t>(std::ssize(boneNodes), 1) > MAX_SAMPLES)
        return false;

    const auto animation = makeShared<ModelAnimation>(stack.name, fullName, static_cast<uint32_t>(frameCount));
    animation->totaltime = static_cast<float>(static_cast<double>(duration) / TICKS_PER_SECOND);
    animation->timestep = 1.0f / FRAMES_PER_SECOND;
    if (!readKeys(*animation, stack, boneNodes))
        return false;

    model->animations.insert(stack.name, animation);
    if (pool)
        pool->addResource(animation.get());
    return true;
}

bool FBXAnimation::readKeys(ModelAnimation& animation, const AnimationStack& stack,
                            std::span<const ImportedNode* const> boneNodes) {
    if (stack.layers.size() > 1)
        logWarning("Multiple animation layers detected in animation: " + stack.name +
                   " baking on the base layer now..");

    std::vector<std::pair<uint32_t, NodeMotion>> motions;
    size_t layerCount = 0;
    for (uint32_t bone = 0; bone < boneNodes.size(); ++bone) {
        if (NodeMotion motion(stack, *boneNodes[bone]); motion.isAnimated()) {
            layerCount += motion.getLayerCount();
            motions.emplace_back(bone, std::move(motion));
        }
    }
    if (layerCount * animation.get_totalframes() > MAX_SAMPLES)
        return fail("Failed to bake layers for animation: " + stack.name);

    // A span that begins and ends between frames can touch one frame more than there are keyframes.
    const int64_t first = frameAt(stack.start);
    const int64_t count = std::min<int64_t>(frameAt(stack.stop) - first + 1, animation.get_totalframes());
    for (uint32_t k = 0; k < count; ++k) {
        Map<uint32_t, Transform>& transforms = animation.getFrame(k)->transforms;
        transforms.reserve(static_cast<uint32_t>(motions.size()));
        for (const auto& [bone, motion] : motions)
            transforms[bone] =
                (motion.localAt((first + k) * TICKS_PER_FRAME) * boneNodes[bone]->geometric).toTransform();
    }
    return true;
}

} // namespace Zorvik

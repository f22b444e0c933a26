#include "loaders/fbx/FBXAnimation.h"

#include "animation/ModelAnimation.h"
#include "core/Log.h"
#include "loaders/fbx/ImportedScene.h"
#include "scene/resources/ResourcePool.h"

#include <cstdlib>

namespace Zorvik {
namespace {

constexpr int64_t MAX_FRAMES_TIMES_BONES = 10'000'000;

// A sample is a keyframe, or what one layer gives one bone in it. Animating a bone takes a kilobyte of the file even
// with two keys, so this leaves room for several minutes between the keys of every bone.
constexpr int64_t SAMPLES_FOR_ANY_FILE = 200'000;
constexpr int64_t SAMPLES_PER_FILE_BYTE = 8;

struct AnimatedBone {
    uint32_t index;
    const ImportedNode* node;
    NodeMotion motion;
};

std::vector<AnimatedBone> findAnimatedBones(const AnimationStack& stack,
                                            std::span<const ImportedNode* const> boneNodes) {
    std::vector<AnimatedBone> bones;
    for (uint32_t index = 0; index < boneNodes.size(); ++index)
        if (NodeMotion motion(stack, *boneNodes[index]); motion.isAnimated())
            bones.push_back({index, boneNodes[index], std::move(motion)});
    return bones;
}

int64_t samplesPerFrame(std::span<const AnimatedBone> bones) {
    size_t count = 1;
    for (const AnimatedBone& bone : bones)
        count += bone.motion.getLayerCount();
    return static_cast<int64_t>(count);
}

/// Rounds down, also before time 0, so that a span never covers fewer frames than its length holds.
int64_t frameAt(int64_t time) {
    return time / TICKS_PER_FRAME - (time % TICKS_PER_FRAME < 0);
}

void readKeys(ModelAnimation& animation, const AnimationStack& stack, std::span<const AnimatedBone> bones) {
    // A span that begins and ends between frames can touch one frame more than there are keyframes.
    const int64_t first = frameAt(stack.start);
    const int64_t count = std::min<int64_t>(frameAt(stack.stop) - first + 1, animation.get_totalframes());
    for (uint32_t k = 0; k < count; ++k) {
        Map<uint32_t, Transform>& transforms = animation.getFrame(k)->transforms;
        transforms.reserve(static_cast<uint32_t>(bones.size()));
        for (const auto& [index, node, motion] : bones)
            transforms[index] = (motion.localAt((first + k) * TICKS_PER_FRAME) * node->geometric).toTransform();
    }
}

} // namespace

bool FBXAnimation::read(std::span<const ImportedNode* const> boneNodes, const ImportedScene& scene,
                        const SharedPtr<Model>& target) {
    model = target;
    samplesLeft = SAMPLES_FOR_ANY_FILE + SAMPLES_PER_FILE_BYTE * static_cast<int64_t>(scene.fileSize);
    for (const AnimationStack& stack : scene.stacks)
        if (!readStack(stack, boneNodes))
            return fail("Failed to parse animation");
    return true;
}

bool FBXAnimation::readStack(const AnimationStack& stack, std::span<const ImportedNode* const> boneNodes) {
    const String fullName(model->getName(), ":", stack.name);
    SharedPtr<Animation> animation = pool && pool->hasResource(fullName) ? pool->getAnimation(fullName) : nullptr;
    if (!animation) {
        animation = bake(stack, boneNodes, fullName);
        if (!animation)
            return false;
        if (pool)
            pool->addResource(animation.get());
    }
    model->animations.insert(stack.name, animation);
    return true;
}

SharedPtr<Animation> FBXAnimation::bake(const AnimationStack& stack, std::span<const ImportedNode* const> boneNodes,
                                        const String& resourceName) {
    const int64_t duration = std::abs(stack.stop - stack.start);
    const int64_t frameCount = duration / TICKS_PER_FRAME + 1;
    if (frameCount * std::max<int64_t>(std::ssize(boneNodes), 1) > MAX_FRAMES_TIMES_BONES)
        return nullptr;

    if (stack.layers.size() > 1)
        logWarning("Multiple animation layers detected in animation: " + stack.name +
                   " baking on the base layer now..");
    const std::vector<AnimatedBone> bones = findAnimatedBones(stack, boneNodes);
    samplesLeft -= frameCount * samplesPerFrame(bones);
    if (samplesLeft < 0) {
        fail("Failed to bake layers for animation: " + stack.name);
        return nullptr;
    }

    const auto animation = makeShared<ModelAnimation>(stack.name, resourceName, static_cast<uint32_t>(frameCount));
    animation->totaltime = static_cast<float>(static_cast<double>(duration) / TICKS_PER_SECOND);
    animation->timestep = 1.0f / FRAMES_PER_SECOND;
    readKeys(*animation, stack, bones);
    return animation;
}

} // namespace Zorvik

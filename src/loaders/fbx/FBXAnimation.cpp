#include "loaders/fbx/FBXAnimation.h"

#include "animation/ModelAnimation.h"
#include "core/Log.h"
#include "loaders/fbx/LoadBudget.h"
#include "loaders/fbx/imported/ImportedScene.h"
#include "scene/resources/ResourcePool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <unordered_map>

namespace Zorvik {
namespace {

constexpr int64_t MAX_FRAMES_TIMES_BONES = 10'000'000;

// A sample is a keyframe, or what one layer gives one bone in it. Animating a bone takes a kilobyte of the file even
// with two keys, so this leaves room for several minutes between the keys of every bone.
constexpr int64_t SAMPLES_FOR_ANY_FILE = 200'000;
constexpr int64_t SAMPLES_PER_FILE_BYTE = 8;

/// The nodes above animated bones, placed once for each frame: a bone's keys are relative to where its parent is.
/// Parents come before their children.
class Lineage {
public:
    explicit Lineage(const AnimationStack& stack) : stack(stack) {}

    /// The entry of the node's parent, which is added with all that is above it.
    uint32_t addParentOf(const ImportedNode& node) {
        std::vector<const ImportedNode*> missing;
        const ImportedNode* known = node.parent;
        for (; known && !entries.contains(known); known = known->parent)
            missing.push_back(known);
        for (auto ancestor = missing.rbegin(); ancestor != missing.rend(); ++ancestor)
            add(**ancestor);
        return entries.at(node.parent);
    }

    [[nodiscard]] std::optional<uint32_t> find(const ImportedNode& node) const {
        const auto found = entries.find(&node);
        return found == entries.end() ? std::nullopt : std::optional(found->second);
    }

    /// How the skeleton can have an entry's global transform.
    struct Shape {
        Transform transform;
        /// Whether `transform` is the global transform, which has no shear then and scales every axis.
        bool exact;
        /// Whether it scales every axis alike, so that a plain product with it is the skeleton's too.
        bool even;
    };

    void moveTo(int64_t time) {
        for (const Mover& mover : movers) {
            placements[mover.entry] = mover.motion.placeAt(time, placements[mover.parentEntry]);
            shapes[mover.entry] = shapeOfGlobal(placements[mover.entry].global);
        }
    }

    [[nodiscard]] const Placement& placementOf(uint32_t entry) const { return placements[entry]; }
    [[nodiscard]] const Shape& shapeOf(uint32_t entry) const { return shapes[entry]; }

    /// What one frame costs, in samples.
    [[nodiscard]] int64_t getSampleCount() const {
        int64_t count = 0;
        for (const Mover& mover : movers)
            count += std::max<int64_t>(static_cast<int64_t>(mover.motion.getLayerCount()), 1);
        return count;
    }

private:
    struct Mover {
        uint32_t entry;
        uint32_t parentEntry;
        NodeMotion motion;
    };

    static Shape shapeOfGlobal(const Affine& global) {
        constexpr float EVEN_ENOUGH = 1e-6f;
        const Transform transform = global.toTransform();
        const Vector3& scale = transform.get_scale();
        const bool exact =
            std::isnormal(scale.x) && std::isnormal(scale.y) && std::isnormal(scale.z) && !global.hasShear();
        const float most = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
        const float least = std::min({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
        return {transform, exact, exact && most - least <= EVEN_ENOUGH * most};
    }

    void add(const ImportedNode& node) {
        const auto entry = static_cast<uint32_t>(placements.size());
        entries.emplace(&node, entry);
        placements.push_back({node.global, node.rig.rest[NP_SCALING]});
        shapes.push_back(shapeOfGlobal(node.global));
        moves.push_back(false);
        // The root stays at the origin, and what neither moves itself nor has a parent that moves stays at rest.
        if (!node.parent)
            return;
        const uint32_t parentEntry = entries.at(node.parent);
        NodeMotion motion(stack, node);
        if (moves[parentEntry] || motion.isAnimated()) {
            moves[entry] = true;
            movers.push_back({entry, parentEntry, std::move(motion)});
        }
    }

    const AnimationStack& stack;
    std::unordered_map<const ImportedNode*, uint32_t> entries;
    std::vector<Placement> placements;
    std::vector<Shape> shapes;
    std::vector<bool> moves;
    std::vector<Mover> movers;
};

struct AnimatedBone {
    uint32_t index;
    const ImportedNode* node;
    NodeMotion motion;
    /// Its parent's entry in the lineage, and its own if it has one.
    std::optional<uint32_t> parentEntry;
    std::optional<uint32_t> ownEntry;
};

/// The bone's entry, for which the skeleton's product `parent * entry` gives the bone's global transform `global`
/// under a parent at `parent`. Where either has shear, which no product of placements can give, the closest entry is
/// that of the product of matrices.
Transform entryOf(const Affine& global, const Affine& parent, const Lineage::Shape& parentShape) {
    if (!parentShape.exact || global.hasShear())
        return (parent.inverse() * global).toTransform();
    return global.toTransform().relativeTo(parentShape.transform);
}

bool sameKeys(const AnimationCurve& a, const AnimationCurve& b) {
    return &a == &b || std::ranges::equal(a.keys, b.keys, [](const auto& x, const auto& y) {
        return x.time == y.time && x.value == y.value && x.interpolation == y.interpolation &&
               x.startSlope == y.startSlope && x.endSlope == y.endSlope && x.startWeight == y.startWeight &&
               x.endWeight == y.endWeight;
    });
}

/// Whether the three axes of a scaling always hold one value: keys alike on each, or one constant.
bool scalesEvenly(const std::array<NodeTrack::Channel, 3>& channels) {
    const auto alike = [](const NodeTrack::Channel& a, const NodeTrack::Channel& b) {
        return a.curve && b.curve ? sameKeys(*a.curve, *b.curve) : !a.curve && !b.curve && a.constant == b.constant;
    };
    return alike(channels[0], channels[1]) && alike(channels[0], channels[2]);
}

/// The nodes whose scaling some layer keys, and whether it may then differ between their axes.
std::unordered_map<const ImportedNode*, bool> keyedScalings(const AnimationStack& stack) {
    std::unordered_map<const ImportedNode*, bool> uneven;
    for (const AnimationLayer& layer : stack.layers)
        for (const auto& [node, track] : layer.tracks)
            if (std::ranges::any_of(track.channels[NP_SCALING], [](const auto& channel) { return channel.curve; })) {
                const Double3& rest = node->rig.rest[NP_SCALING];
                uneven.emplace(node, rest[0] != rest[1] || rest[0] != rest[2]);
            }
    // Every layer of a node counts, also one that holds its scaling constant.
    for (const AnimationLayer& layer : stack.layers)
        for (const auto& [node, track] : layer.tracks)
            if (const auto found = uneven.find(node); found != uneven.end())
                found->second = found->second || !scalesEvenly(track.channels[NP_SCALING]);
    return uneven;
}

/// Which bones move relative to their parents while a scaling above them is keyed, even without keys of their own.
/// A bone that doesn't inherit `RSrs` takes on that scaling in its own way. One that does moves with its parent in
/// the skeleton by a product that stretches its position after the parent's turn rather than before it, so where
/// that scaling may differ between axes only entries of its own place it; where it stays even the product is exact,
/// and the bone is left to it. The scene's work check counts these bones as it counts the others.
class ScalingFollowers {
public:
    explicit ScalingFollowers(const AnimationStack& stack) : keyed(keyedScalings(stack)) {}

    [[nodiscard]] bool follows(const ImportedNode& node) {
        if (keyed.empty() || !node.parent)
            return false;
        const Above above = aboveOf(*node.parent);
        return node.rig.inheritance == Inheritance::RSrs ? above.uneven : above.keyed;
    }

private:
    struct Above {
        bool keyed = false;
        bool uneven = false;
    };

    /// What `node` and its ancestors below the root key of their scaling.
    Above aboveOf(const ImportedNode& node) {
        std::vector<const ImportedNode*> unknown;
        Above above;
        for (const ImportedNode* ancestor = &node; ancestor && ancestor->parent; ancestor = ancestor->parent) {
            if (const auto known = seen.find(ancestor); known != seen.end()) {
                above = known->second;
                break;
            }
            unknown.push_back(ancestor);
        }
        for (auto ancestor = unknown.rbegin(); ancestor != unknown.rend(); ++ancestor) {
            if (const auto found = keyed.find(*ancestor); found != keyed.end())
                above = {true, above.uneven || found->second};
            seen.emplace(*ancestor, above);
        }
        return above;
    }

    std::unordered_map<const ImportedNode*, bool> keyed;
    std::unordered_map<const ImportedNode*, Above> seen;
};

std::vector<AnimatedBone> findAnimatedBones(const AnimationStack& stack, std::span<const ImportedNode* const> boneNodes,
                                            Lineage& lineage) {
    std::vector<AnimatedBone> bones;
    ScalingFollowers followers(stack);
    for (uint32_t index = 0; index < boneNodes.size(); ++index) {
        const ImportedNode& node = *boneNodes[index];
        if (NodeMotion motion(stack, node); motion.isAnimated() || followers.follows(node)) {
            bones.push_back({index, &node, std::move(motion),
                             node.parent ? std::optional(lineage.addParentOf(node)) : std::nullopt, std::nullopt});
        }
    }
    // A bone that is also the parent of another is placed once for both.
    for (AnimatedBone& bone : bones)
        if (bone.parentEntry)
            bone.ownEntry = lineage.find(*bone.node);
    return bones;
}

int64_t samplesPerFrame(std::span<const AnimatedBone> bones, const Lineage& lineage) {
    size_t count = 1;
    // A bone that is the parent of another is placed, and counted, in the lineage.
    for (const AnimatedBone& bone : bones)
        if (!bone.ownEntry)
            count += std::max<size_t>(bone.motion.getLayerCount(), 1);
    return static_cast<int64_t>(count) + lineage.getSampleCount();
}

/// Rounds down, also before time 0, so that a span never covers fewer frames than its length holds.
int64_t frameAt(int64_t time) {
    return time / TICKS_PER_FRAME - (time % TICKS_PER_FRAME < 0);
}

void readKeys(ModelAnimation& animation, const AnimationStack& stack, std::span<const AnimatedBone> bones,
              Lineage& lineage) {
    // A span that begins and ends between frames can touch one frame more than there are keyframes.
    const int64_t first = frameAt(stack.start);
    const int64_t count = std::min<int64_t>(frameAt(stack.stop) - first + 1, animation.get_totalframes());
    for (uint32_t k = 0; k < count; ++k) {
        const int64_t time = (first + k) * TICKS_PER_FRAME;
        lineage.moveTo(time);
        Map<uint32_t, Transform>& transforms = animation.getFrame(k)->transforms;
        transforms.reserve(static_cast<uint32_t>(bones.size()));
        for (const auto& [index, node, motion, parentEntry, ownEntry] : bones) {
            // Under a parent that scales every axis alike, or whose transform no entry can give, the plain product
            // of the bone's own transform with its parent's is as good as any.
            const Lineage::Shape* parentShape = parentEntry ? &lineage.shapeOf(*parentEntry) : nullptr;
            const bool plain = !parentShape || (node->rig.inheritance == Inheritance::RSrs &&
                                                (parentShape->even || !parentShape->exact));
            if (plain && (!ownEntry || !parentShape)) {
                transforms[index] = (motion.localAt(time) * node->geometric).toTransform();
                continue;
            }
            const Placement& parent = lineage.placementOf(*parentEntry);
            const Affine global =
                ownEntry ? lineage.placementOf(*ownEntry).global : motion.placeAt(time, parent).global;
            transforms[index] = entryOf(global * node->geometric, parent.global, *parentShape);
        }
    }
}

} // namespace

void FBXAnimation::read(std::span<const ImportedNode* const> boneNodes, const ImportedScene& scene,
                        const SharedPtr<Model>& target, LoadBudget& loadBudget) {
    model = target;
    budget = &loadBudget;
    samplesLeft = SAMPLES_FOR_ANY_FILE + SAMPLES_PER_FILE_BYTE * static_cast<int64_t>(scene.fileSize);
    for (const AnimationStack& stack : scene.stacks)
        readStack(stack, boneNodes);
}

void FBXAnimation::readStack(const AnimationStack& stack, std::span<const ImportedNode* const> boneNodes) {
    // A take that makes no sense, or that is too long to bake, is left out, and the model keeps the rest.
    const auto leaveOut = [&stack](const String& reason) {
        logWarning(concat("The take ", stack.name, " is left out: ", reason));
    };
    const String refusal = stack.stop < stack.start ? String("it stops before it starts") : stack.refusal;
    if (!refusal.isEmpty())
        return leaveOut(refusal);
    const String fullName(model->getName(), ":", stack.name);
    SharedPtr<Animation> animation = pool && pool->hasResource(fullName) ? pool->getAnimation(fullName) : nullptr;
    if (!animation) {
        animation = bake(stack, boneNodes, fullName);
        if (!animation)
            return leaveOut("it is too long");
        if (pool)
            pool->addResource(animation.get());
    }
    model->animations.insert(stack.name, animation);
}

SharedPtr<Animation> FBXAnimation::bake(const AnimationStack& stack, std::span<const ImportedNode* const> boneNodes,
                                        const String& resourceName) {
    const int64_t duration = std::abs(stack.stop - stack.start);
    int64_t frameCount = duration / TICKS_PER_FRAME + 1;
    const auto animation = [&] {
        auto made = makeShared<ModelAnimation>(stack.name, resourceName, static_cast<uint32_t>(frameCount));
        made->totaltime = static_cast<float>(static_cast<double>(duration) / TICKS_PER_SECOND);
        made->timestep = 1.0f / FRAMES_PER_SECOND;
        return made;
    };
    const auto warnOfLayers = [&stack] {
        if (stack.layers.size() > 1)
            logWarning("Multiple animation layers detected in animation: " + stack.name +
                       " baking on the base layer now..");
    };

    // Only bones move, so without any there is nothing to bake. A take too long for its empty frames keeps one.
    if (boneNodes.empty()) {
        if (frameCount > MAX_FRAMES_TIMES_BONES || frameCount > samplesLeft)
            frameCount = 1;
        samplesLeft -= frameCount;
        budget->takeBytes(static_cast<uint64_t>(frameCount) * sizeof(ModelKeyFrame));
        warnOfLayers();
        return animation();
    }
    if (frameCount * std::ssize(boneNodes) > MAX_FRAMES_TIMES_BONES)
        return nullptr;

    Lineage lineage(stack);
    const std::vector<AnimatedBone> bones = findAnimatedBones(stack, boneNodes, lineage);
    // What a take that is left out would have taken stays for the others.
    const int64_t samples = frameCount * samplesPerFrame(bones, lineage);
    if (samples > samplesLeft)
        return nullptr;
    samplesLeft -= samples;
    warnOfLayers();
    using Keyed = decltype(ModelKeyFrame::transforms)::value_type;
    budget->takeBytes(static_cast<uint64_t>(frameCount) * (sizeof(ModelKeyFrame) + bones.size() * sizeof(Keyed)));

    const SharedPtr<ModelAnimation> baked = animation();
    readKeys(*baked, stack, bones, lineage);
    return baked;
}

} // namespace Zorvik

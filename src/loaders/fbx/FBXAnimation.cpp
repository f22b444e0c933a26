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

/// The nodes above the bones, placed once for each frame where they move: a bone's keys are relative to where its
/// node parent is. Parents come before their children.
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
        /// Whether a placement gives it: it has no shear and scales every axis.
        bool exact;
        /// Whether it also scales every axis alike, so that a plain product with it is the skeleton's too.
        bool even;
    };

    void moveTo(int64_t time) {
        for (const Mover& mover : movers) {
            placements[mover.entry] = mover.motion.placeAt(time, placements[mover.parentEntry]);
            shapes[mover.entry] = shapeOfGlobal(placements[mover.entry].global);
        }
    }

    [[nodiscard]] const Placement& placementOf(uint32_t entry) const { return placements[entry]; }
    /// Whether the entry's node is ever anywhere but at rest.
    [[nodiscard]] bool moves(uint32_t entry) const { return moving[entry]; }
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
        constexpr double EVEN_ENOUGH = 1e-6;
        Double3 scale;
        for (size_t i = 0; i < 3; ++i) {
            const Double3& axis = global.axes[i];
            scale[i] = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
        }
        const bool exact =
            std::isnormal(scale[0]) && std::isnormal(scale[1]) && std::isnormal(scale[2]) && !global.hasShear();
        const auto [least, most] = std::minmax({scale[0], scale[1], scale[2]});
        return {exact, exact && most - least <= EVEN_ENOUGH * most};
    }

    void add(const ImportedNode& node) {
        const auto entry = static_cast<uint32_t>(placements.size());
        entries.emplace(&node, entry);
        placements.push_back({node.global, node.rig.rest[NP_SCALING]});
        shapes.push_back(shapeOfGlobal(node.global));
        moving.push_back(false);
        // The root stays at the origin, and what neither moves itself nor has a parent that moves stays at rest.
        if (!node.parent)
            return;
        const uint32_t parentEntry = entries.at(node.parent);
        NodeMotion motion(stack, node);
        if (moving[parentEntry] || motion.isAnimated()) {
            moving[entry] = true;
            movers.push_back({entry, parentEntry, std::move(motion)});
        }
    }

    const AnimationStack& stack;
    std::unordered_map<const ImportedNode*, uint32_t> entries;
    std::vector<Placement> placements;
    std::vector<Shape> shapes;
    std::vector<bool> moving;
    std::vector<Mover> movers;
};

/// How a bone of the skeleton is placed in a take. Its entries are relative to where the skeleton places its parent
/// bone, whatever nodes lie between the two in the file; a bone without entries the skeleton places by its pose under
/// that parent, which holds only where nothing moves it otherwise.
struct BakedBone {
    enum class Kind {
        Keyed,    ///< Has keys of its own, and entries in every frame.
        Follower, ///< Has no keys but moves with what is above it, and entries once its pose misses a frame.
        Held,     ///< Nothing above it moves, but its pose doesn't place it: it has the one entry `pose` throughout.
    };

    uint32_t index;
    uint32_t parent; ///< Its parent bone, or `zBindPose::NO_PARENT`.
    const ImportedNode* node;
    NodeMotion motion;
    Kind kind;
    /// The entry that the skeleton gives a follower without entries, or a held bone's entry.
    Transform pose;
    /// Its node parent's entry in the lineage, and its own if it has one.
    uint32_t parentEntry;
    std::optional<uint32_t> ownEntry = std::nullopt;
    /// Whether it lies right under its parent bone and inherits its whole transform, so that under a parent that scales
    /// every axis alike the skeleton's plain product with its own transform places it.
    bool plainUnderParent = false;
    /// Of a follower right under its parent bone, whether its pose is its own transform, so that it needs no entries
    /// wherever the plain product holds.
    bool posedAsItsOwn = false;
    /// Whether the bones below it are placed relative to where it is in each frame.
    bool placesChildren = false;
    /// Of a follower, the first frame in which its pose misses, from which on it has entries.
    uint32_t entriesFrom = NEVER;

    static constexpr uint32_t NEVER = UINT32_MAX;
};

[[nodiscard]] float largest(const Vector3& v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

/// Whether the skeleton shows a bone placed at `a` where it is at `b`. The margin is well above what a chain of float
/// products and the bind poses of a file leave, and well below what shows on a mesh.
[[nodiscard]] bool placedAlike(const Transform& a, const Transform& b) {
    constexpr float CLOSE = 1e-5f;
    const Quaternion& p = a.get_quaternion();
    const Quaternion& q = b.get_quaternion();
    // A quaternion and its negative are one turn.
    const float sign = p.dot(q) < 0.0f ? -1.0f : 1.0f;
    const float turn = std::max({std::abs(p.x - sign * q.x), std::abs(p.y - sign * q.y), std::abs(p.z - sign * q.z),
                                 std::abs(p.w - sign * q.w)});
    const float size = std::max(largest(a.get_scale()), largest(b.get_scale()));
    const float reach = largest(a.get_position()) + largest(b.get_position()) + size;
    return turn <= CLOSE && largest(a.get_scale() - b.get_scale()) <= CLOSE * size &&
           largest(a.get_position() - b.get_position()) <= CLOSE * reach;
}

[[nodiscard]] Affine affineOf(const Transform& transform) {
    const Vector3& scale = transform.get_scale();
    const Vector3& position = transform.get_position();
    return Affine::rotation(transform.get_quaternion())
        .scaledBy({scale.x, scale.y, scale.z})
        .movedBy({position.x, position.y, position.z});
}

/// The entry for which the skeleton's product `parent * entry` places a bone at `global`. Where `global` has shear,
/// which no product of placements gives, or the parent is scaled to nothing, the closest entry is that of the product
/// of matrices.
[[nodiscard]] Transform entryOf(const Affine& global, const Transform& parent) {
    const Vector3& scale = parent.get_scale();
    if (global.hasShear() || !std::isnormal(scale.x) || !std::isnormal(scale.y) || !std::isnormal(scale.z))
        return (affineOf(parent).inverse() * global).toTransform();
    return global.toTransform().relativeTo(parent);
}

[[nodiscard]] bool isIdentity(const Affine& affine) {
    static const Affine IDENTITY;
    return affine.axes == IDENTITY.axes && affine.origin == IDENTITY.origin;
}

/// Sorts the bones into those that the take gives entries and those that their poses place, and gives `placed` where
/// the skeleton has each bone that doesn't move. The bones and their poses are in the model's order, parents first.
std::vector<BakedBone> planBones(const AnimationStack& stack, std::span<const ImportedNode* const> boneNodes,
                                 std::span<const zBindPose> poses, Lineage& lineage, std::vector<Transform>& placed) {
    std::vector<BakedBone> bones;
    placed.assign(boneNodes.size(), Transform());
    for (uint32_t index = 0; index < boneNodes.size(); ++index) {
        const ImportedNode& node = *boneNodes[index];
        const uint32_t parent = poses[index].parent;
        const bool isTop = parent == zBindPose::NO_PARENT;
        const Transform& parentPlace = isTop ? Transform::IDENTITY : placed[parent];
        // The skeleton's bone composes its pose under its parent's, and a top bone's under the object's.
        const Transform pose =
            isTop ? poses[index].transform : poses[index].transform.relativeTo(poses[parent].transform);
        const uint32_t parentEntry = lineage.addParentOf(node);
        NodeMotion motion(stack, node);
        if (motion.isAnimated() || lineage.moves(parentEntry)) {
            const auto kind = motion.isAnimated() ? BakedBone::Kind::Keyed : BakedBone::Kind::Follower;
            BakedBone& bone = bones.emplace_back(index, parent, &node, std::move(motion), kind, pose, parentEntry);
            bone.plainUnderParent = !isTop && node.rig.inheritance == Inheritance::RSrs &&
                                    node.parent == boneNodes[parent] && isIdentity(boneNodes[parent]->geometric);
            bone.posedAsItsOwn = bone.plainUnderParent && kind == BakedBone::Kind::Follower &&
                                 placedAlike(pose, (node.local * node.geometric).toTransform());
            continue;
        }
        // Nothing above the bone moves, so where it is at rest it is in every frame.
        const Transform entry = entryOf(node.global * node.geometric, parentPlace);
        const Transform posed = parentPlace * pose;
        placed[index] = parentPlace * entry;
        if (placedAlike(posed, placed[index]))
            placed[index] = posed;
        else
            bones.push_back({index, parent, &node, std::move(motion), BakedBone::Kind::Held, entry, parentEntry});
    }
    // A bone that is also the parent of another is placed once for both.
    std::vector<BakedBone*> baked(boneNodes.size(), nullptr);
    for (BakedBone& bone : bones) {
        bone.ownEntry = lineage.find(*bone.node);
        baked[bone.index] = &bone;
        if (bone.parent != zBindPose::NO_PARENT && baked[bone.parent])
            baked[bone.parent]->placesChildren = true;
    }
    return bones;
}

int64_t samplesPerFrame(std::span<const BakedBone> bones, const Lineage& lineage) {
    size_t count = 1;
    // A moving bone that is the parent of another is placed, and counted, in the lineage.
    for (const BakedBone& bone : bones)
        if (!bone.ownEntry || bone.kind == BakedBone::Kind::Held)
            count += std::max<size_t>(bone.motion.getLayerCount(), 1);
    return static_cast<int64_t>(count) + lineage.getSampleCount();
}

/// Rounds down, also before time 0, so that a span never covers fewer frames than its length holds.
int64_t frameAt(int64_t time) {
    return time / TICKS_PER_FRAME - (time % TICKS_PER_FRAME < 0);
}

/// Whether the plain product of the bone's own transform with its parent's places it at this frame: right under a
/// parent bone that scales every axis alike that is the skeleton's product, and where no entry can give the parent's
/// transform it is as good as any.
bool isPlainNow(const BakedBone& bone, const Lineage& lineage) {
    if (!bone.plainUnderParent)
        return false;
    const Lineage::Shape& parentShape = lineage.shapeOf(bone.parentEntry);
    return parentShape.even || !parentShape.exact;
}

/// The bone's entry at `time`, under a parent that the skeleton has at `parentPlace`.
Transform entryAt(const BakedBone& bone, int64_t time, const Lineage& lineage, const Transform& parentPlace) {
    const ImportedNode& node = *bone.node;
    // A bone that the lineage places has its global transform at hand, and one without keys its own transform.
    if ((!bone.ownEntry || bone.kind == BakedBone::Kind::Follower) && isPlainNow(bone, lineage))
        return (bone.motion.localAt(time) * node.geometric).toTransform();
    const Affine global = bone.ownEntry ? lineage.placementOf(*bone.ownEntry).global
                                        : bone.motion.placeAt(time, lineage.placementOf(bone.parentEntry)).global;
    return entryOf(global * node.geometric, parentPlace);
}

/// Gives each follower with entries its pose in the frames before the first in which that missed, where the pose
/// placed it well enough. Each frame is merged once, whatever number of followers it gains.
void giveEarlierFramesPoses(ModelAnimation& animation, std::span<const BakedBone> bones) {
    std::vector<const BakedBone*> late;
    uint32_t last = 0;
    for (const BakedBone& bone : bones)
        if (bone.kind == BakedBone::Kind::Follower && bone.entriesFrom != BakedBone::NEVER && bone.entriesFrom > 0) {
            late.push_back(&bone);
            last = std::max(last, bone.entriesFrom);
        }
    for (uint32_t k = 0; k < last; ++k) {
        Map<uint32_t, Transform>& transforms = animation.getFrame(k)->transforms;
        const auto gains =
            static_cast<uint32_t>(std::ranges::count_if(late, [k](auto* bone) { return bone->entriesFrom > k; }));
        Map<uint32_t, Transform> merged;
        merged.reserve(transforms.count() + gains);
        const auto* kept = transforms.begin();
        for (const BakedBone* bone : late) {
            if (bone->entriesFrom <= k)
                continue;
            for (; kept != transforms.end() && kept->first < bone->index; ++kept)
                merged.insert(kept->first, kept->second);
            merged.insert(bone->index, bone->pose);
        }
        for (; kept != transforms.end(); ++kept)
            merged.insert(kept->first, kept->second);
        transforms = std::move(merged);
    }
}

/// Gives every frame the entries of the bones that need them. A follower gets entries from the first frame in which
/// its pose misses, and its pose, which placed it well enough until then, in the frames before; the result is how many
/// followers never needed any.
size_t readKeys(ModelAnimation& animation, const AnimationStack& stack, std::span<BakedBone> bones, Lineage& lineage,
                std::vector<Transform>& placed) {
    // A span that begins and ends between frames can touch one frame more than there are keyframes.
    const int64_t first = frameAt(stack.start);
    const int64_t count = std::min<int64_t>(frameAt(stack.stop) - first + 1, animation.get_totalframes());
    size_t posed =
        std::ranges::count_if(bones, [](const BakedBone& bone) { return bone.kind == BakedBone::Kind::Follower; });
    for (uint32_t k = 0; k < count; ++k) {
        const int64_t time = (first + k) * TICKS_PER_FRAME;
        lineage.moveTo(time);
        Map<uint32_t, Transform>& transforms = animation.getFrame(k)->transforms;
        transforms.reserve(static_cast<uint32_t>(bones.size() - posed));
        for (BakedBone& bone : bones) {
            if (bone.kind == BakedBone::Kind::Held) {
                transforms[bone.index] = bone.pose;
                continue;
            }
            const Transform& parentPlace =
                bone.parent == zBindPose::NO_PARENT ? Transform::IDENTITY : placed[bone.parent];
            const bool undecided = bone.kind == BakedBone::Kind::Follower && bone.entriesFrom == BakedBone::NEVER;
            if (undecided && bone.posedAsItsOwn && isPlainNow(bone, lineage)) {
                if (bone.placesChildren)
                    placed[bone.index] = parentPlace * bone.pose;
                continue;
            }
            const Transform entry = entryAt(bone, time, lineage, parentPlace);
            if (undecided) {
                const Transform byPose = parentPlace * bone.pose;
                if (placedAlike(byPose, parentPlace * entry)) {
                    if (bone.placesChildren)
                        placed[bone.index] = byPose;
                    continue;
                }
                bone.entriesFrom = k;
                --posed;
            }
            if (bone.placesChildren)
                placed[bone.index] = parentPlace * entry;
            transforms[bone.index] = entry;
        }
    }
    giveEarlierFramesPoses(animation, bones);
    return posed;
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
    std::vector<Transform> placed;
    std::vector<BakedBone> bones = planBones(stack, boneNodes, model->bindPoses, lineage, placed);
    // What a take that is left out would have taken stays for the others.
    const int64_t samples = frameCount * samplesPerFrame(bones, lineage);
    if (samples > samplesLeft)
        return nullptr;
    samplesLeft -= samples;
    warnOfLayers();
    using Keyed = decltype(ModelKeyFrame::transforms)::value_type;
    budget->takeBytes(static_cast<uint64_t>(frameCount) * (sizeof(ModelKeyFrame) + bones.size() * sizeof(Keyed)));

    const SharedPtr<ModelAnimation> baked = animation();
    const size_t posed = readKeys(*baked, stack, bones, lineage, placed);
    budget->giveBackBytes(static_cast<uint64_t>(frameCount) * posed * sizeof(Keyed));
    return baked;
}

} // namespace Zorvik

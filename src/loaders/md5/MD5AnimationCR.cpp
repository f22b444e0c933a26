/*
 * Turns the blocks of an md5anim file into a `ModelAnimation` and adds it to the model. `read`
 * reuses a pooled animation or else parses, checks the indices and builds, in that order, because
 * building indexes the arrays unchecked. While parsing, `state` names the open block and
 * `entriesLeft` what it still lacks; a block ends when that reaches zero or at a closing brace.
 */
#include "loaders/md5/MD5AnimationCR.h"

#include "animation/ModelAnimation.h"
#include "loaders/fbx/LoadBudget.h"
#include "render/Model.h"
#include "scene/resources/ResourcePool.h"

#include <bit>

namespace Zorvik {
namespace {

constexpr uint32_t COMPONENTS_PER_JOINT = 6;
// Six low bits set, which is 63.
constexpr uint32_t ALL_COMPONENTS = (1u << COMPONENTS_PER_JOINT) - 1;

} // namespace

MD5AnimationCR::MD5AnimationCR(ResourcePool* pool, BinaryReader& reader, Model& target, const MD5AnimHeader& header)
    : MD5StreamReader(pool, reader, target), frameCount(static_cast<uint32_t>(header.frameCount)),
      jointCount(static_cast<uint32_t>(header.jointCount)),
      componentCount(static_cast<uint32_t>(header.componentCount)),
      frameTime(1.0f / static_cast<float>(header.frameRate)) {}

bool MD5AnimationCR::read(const String& animationName) {
    // The model's name is part of the key, so animations of the same name on two models stay apart
    // in the pool.
    const String resourceName(target.getName(), ":", animationName);
    SharedPtr<Animation> animation =
        pool && pool->hasResource(resourceName) ? pool->getAnimation(resourceName) : nullptr;
    if (!animation) {
        if (!parse("No MD5 anim file specific parameters specified") || !checkIndices())
            return false;
        animation = build(animationName, resourceName);
        if (pool)
            pool->addResource(animation.get());
    }
    target.animations.insert(animationName, animation);
    return true;
}

MD5StreamReader::Step MD5AnimationCR::processToken(std::string_view token) {
    if (token.empty())
        return Step::NextToken;
    // A block that ended by its count leaves its brace in the file. That one arrives between
    // blocks, where `openBlock` skips it.
    if (state != State::BetweenBlocks && token == "}")
        return closeBlock();

    // A line is one entry, except in a frame, where each value counts.
    uint32_t entriesRead = 1;
    switch (state) {
    case State::BetweenBlocks: return openBlock(token);
    case State::Hierarchy:
        if (!readJoint())
            return Step::Failed;
        break;
    case State::Bounds: readBounds(); break;
    case State::BaseFrame: baseFrame.push_back(nextPose()); break;
    case State::Frame: entriesRead = readFrameValues(token); break;
    }
    // The last line may hold more values than are due. With 10 components in lines of 6, the
    // second line finds 4 left and takes off 4, where taking off 6 would wrap around.
    entriesLeft -= std::min(entriesRead, entriesLeft);
    return entriesLeft == 0 ? closeBlock() : Step::NextLine;
}

MD5StreamReader::Step MD5AnimationCR::openBlock(std::string_view keyword) {
    const auto open = [this](State block, uint32_t entryCount) {
        state = block;
        entriesLeft = entryCount;
        return Step::NextLine;
    };
    if (keyword == "hierarchy")
        return open(State::Hierarchy, jointCount);
    if (keyword == "bounds")
        return open(State::Bounds, frameCount);
    if (keyword == "baseframe")
        return open(State::BaseFrame, jointCount);
    if (keyword == "frame") {
        // Frames count in the order of the file, whatever number they carry.
        frames.emplace_back();
        return open(State::Frame, componentCount);
    }
    const bool isMisspelt = keyword.starts_with('h') || keyword.starts_with('b') || keyword.starts_with('f');
    return isMisspelt ? Step::Failed : Step::NextToken;
}

// A frame is added when its block opens, so the count is reached as the last frame closes. Blocks
// after that one aren't read.
MD5StreamReader::Step MD5AnimationCR::closeBlock() {
    state = State::BetweenBlocks;
    return frames.size() == frameCount ? Step::Finished : Step::NextLine;
}

bool MD5AnimationCR::readJoint() {
    // A parent has to come before its children: the third joint may name 0, 1 or a negative
    // number, which marks a root, but not 2. `std::cmp_greater_equal` compares by value; a plain
    // comparison would turn -1 into a huge unsigned number and refuse it.
    if (std::cmp_greater_equal(nextInt(), hierarchy.size()))
        return failOnIndex("Invalid MD5 joint parent specified");
    // The initializers run in order, so the flags are read before the index. Masking leaves just
    // the bits that `buildFrame` looks at, so the bit count in `checkIndices` matches the values
    // used.
    hierarchy.push_back({.flags = nextIndex() & ALL_COMPONENTS, .firstComponent = nextIndex()});
    return true;
}

void MD5AnimationCR::readBounds() {
    const Vector3 min = nextVector();
    nextToken();
    bounds.emplace_back(min, nextVector());
}

uint32_t MD5AnimationCR::readFrameValues(std::string_view first) {
    uint32_t count = 0;
    for (std::string_view token = first; !token.empty(); token = nextToken(), ++count)
        frames.back().push_back(toFloat(token));
    return count;
}

// Makes sure that `buildFrame` stays within the arrays. Extra entries do no harm, since those past
// `jointCount` are ignored.
bool MD5AnimationCR::checkIndices() {
    if (hierarchy.size() < jointCount || baseFrame.size() < jointCount)
        return failOnIndex("Missing MD5 hierarchy or base frame entries");

    uint64_t componentsUsed = 0;
    // A joint uses as many values as it has flags, starting at `firstComponent`: flags 7 and index
    // 6 need a frame of at least 9 values. The index of a joint without flags is never used, so it
    // may be anything. The sum is 64 bits wide so that a large index can't wrap.
    for (const JointData& joint : std::span(hierarchy).first(jointCount))
        if (joint.flags != 0)
            componentsUsed = std::max(componentsUsed, uint64_t{joint.firstComponent} + std::popcount(joint.flags));
    for (const std::vector<float>& values : frames)
        if (values.size() < componentsUsed)
            return failOnIndex("Missing MD5 frame components");
    return true;
}

SharedPtr<Animation> MD5AnimationCR::build(const String& name, const String& resourceName) const {
    // Each frame gets a pose of every joint, whether the file gives it values or not.
    using Posed = decltype(ModelKeyFrame::transforms)::value_type;
    // Charged before the frames are allocated. 100 frames of 50 joints count as 100 keyframes and
    // 5000 poses.
    if (LoadBudget* load = LoadBudget::current())
        load->takeBytes(uint64_t{frameCount} * (sizeof(ModelKeyFrame) + uint64_t{jointCount} * sizeof(Posed)));
    const auto animation = makeShared<ModelAnimation>(name, resourceName, frameCount);
    for (uint32_t frame = 0; frame < animation->get_totalframes(); ++frame) {
        ModelKeyFrame& keyFrame = *animation->getFrame(frame);
        buildFrame(keyFrame, frames[frame]);
        // The file may give fewer bounds than frames; the remaining keyframes keep their default.
        if (frame < bounds.size())
            keyFrame.bounds = bounds[frame];
    }
    animation->timestep = frameTime;
    animation->totaltime = static_cast<float>(frameCount) * frameTime;
    return animation;
}

// Starts each joint from its base pose and replaces the components that are flagged. The values
// are packed, so `next` advances only on a set bit: with flags 33 and `firstComponent` 4,
// `values[4]` becomes the position's x and `values[5]` the rotation's z.
void MD5AnimationCR::buildFrame(ModelKeyFrame& keyFrame, const std::vector<float>& values) const {
    keyFrame.transforms.reserve(jointCount);
    for (uint32_t joint = 0; joint < jointCount; ++joint) {
        const Quaternion& baseRotation = baseFrame[joint].get_quaternion();
        Vector3 position = baseFrame[joint].get_position();
        // The base's w is left out, as it would no longer fit once a frame replaces x, y or z.
        Vector3 rotation(baseRotation.x, baseRotation.y, baseRotation.z);

        uint32_t next = hierarchy[joint].firstComponent;
        for (uint32_t component = 0; component < COMPONENTS_PER_JOINT; ++component)
            if (hierarchy[joint].flags & 1u << component)
                (component < 3 ? position : rotation)[component % 3] = values[next++];
        keyFrame.transforms.insert(joint, makePose(position, rotation));
    }
}

} // namespace Zorvik

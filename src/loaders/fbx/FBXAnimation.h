#pragma once

#include "loaders/fbx/FBXReader.h"

#include <span>

namespace Zorvik {

struct AnimationStack;
struct ImportedNode;
struct ImportedScene;
class LoadBudget;

/// Samples each animation stack into an animation of the model, unless the pool still has it.
///
/// A stack's length takes a few bytes of the file, so there are limits to what one stack may ask for, and to what
/// all of them may ask for together. A stack beyond them is left out, with a warning, and what it would have taken
/// stays for the others. Only bones are baked, so a model without any takes every stack, and one too long for its
/// empty frames gets a single frame. The keyframes that are kept take from the load's memory.
class FBXAnimation : public FBXReader {
public:
    using FBXReader::FBXReader;

    void read(std::span<const ImportedNode* const> boneNodes, const ImportedScene& scene,
              const SharedPtr<Model>& target, LoadBudget& budget);

private:
    void readStack(const AnimationStack& stack, std::span<const ImportedNode* const> boneNodes);
    /// Null if the stack is beyond a limit.
    SharedPtr<Animation> bake(const AnimationStack& stack, std::span<const ImportedNode* const> boneNodes,
                              const String& resourceName);

    int64_t samplesLeft = 0;
    LoadBudget* budget = nullptr;
};

} // namespace Zorvik

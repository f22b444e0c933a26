#pragma once

#include "loaders/fbx/FBXReader.h"

#include <span>

namespace Zorvik {

class ModelAnimation;
struct AnimationStack;
struct ImportedNode;
struct ImportedScene;

/// Samples each animation stack into an animation of the model, unless the pool still has it.
class FBXAnimation : public FBXReader {
public:
    /// The most frames times bones, or times layers of bones, that one stack may have. A few bytes of a file could
    /// otherwise ask for any amount of memory and time.
    static constexpr int64_t MAX_SAMPLES = 10'000'000;

    using FBXReader::FBXReader;

    bool read(std::span<const ImportedNode* const> boneNodes, const ImportedScene& scene,
              const SharedPtr<Model>& target);

private:
    bool readStack(const AnimationStack& stack, std::span<const ImportedNode* const> boneNodes);
    bool readKeys(ModelAnimation& animation, const AnimationStack& stack,
                  std::span<const ImportedNode* const> boneNodes);
};

} // namespace Zorvik

#pragma once

#include "animation/Animation.h"
#include "core/Map.h"
#include "core/math/Transform.h"
#include "core/shapes/AABox.h"

namespace Zorvik {

struct ModelKeyFrame : KeyFrame {
    /// Null for a bone that this frame doesn't animate.
    [[nodiscard]] const Transform* find(uint32_t boneIndex) const {
        // Most frames have every bone, which puts each at its own index.
        if (boneIndex < transforms.count() && transforms.data()[boneIndex].first == boneIndex)
            return &transforms.data()[boneIndex].second;
        return transforms.get(boneIndex);
    }

    /// From the index of a bind pose to that bone's place under its parent.
    Map<uint32_t, Transform> transforms;
    AABox bounds;
};

/// The movement of a model's skeleton.
class ModelAnimation : public Animation {
public:
    /// The frames start empty, and `timestep` and `totaltime` at 0.
    ModelAnimation(String name, String resourceName, uint32_t frameCount);

    [[nodiscard]] uint32_t get_totalframes() const override { return frames.count(); }

    /// A bad index logs an error and yields null.
    [[nodiscard]] ModelKeyFrame* getFrame(uint32_t index) override;

private:
    Array<ModelKeyFrame> frames;
};

} // namespace Zorvik

#pragma once

#include "animation/Animation.h"
#include "core/SharedPtr.h"

namespace Zorvik {

/// A view of a range of another animation's frames. It doesn't keep that animation alive, and has no frame records
/// once it is gone.
class SubAnimation : public Animation {
public:
    /// Both ends are included. They may come in either order, and are clamped to the source's frames.
    SubAnimation(Animation& source, uint32_t frame1, uint32_t frame2);

    [[nodiscard]] uint32_t get_totalframes() const override { return frameCount; }

    /// The index may reach past the range, into the rest of the source.
    [[nodiscard]] KeyFrame* getFrame(uint32_t index) override;

private:
    WeakPtr<Animation> source;
    uint32_t firstFrame = 0;
    uint32_t frameCount = 0;
};

} // namespace Zorvik

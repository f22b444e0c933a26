#pragma once

#include "core/SharedPtr.h"
#include "core/shapes/AABox.h"
#include "loaders/md5/MD5AnimCR.h"

#include <vector>

namespace Zorvik {

class Animation;
struct ModelKeyFrame;

/// Reads the blocks that follow an md5anim file's header. Joints match the model's bind poses by index, not by name.
class MD5AnimationCR : public MD5StreamReader {
public:
    /// The header's values must be positive.
    MD5AnimationCR(ResourcePool* pool, BinaryReader& reader, Model& target, const MD5AnimHeader& header);

    /// Reads nothing if the pool still has the animation.
    bool read(const String& animationName);

private:
    enum class State { BetweenBlocks, Hierarchy, Bounds, BaseFrame, Frame };

    struct JointData {
        /// Bits 0 to 5: whether frames hold x, y, z of the position and x, y, z of the rotation.
        uint32_t flags;
        uint32_t firstComponent;
    };

    Step processToken(std::string_view token) override;
    Step openBlock(std::string_view keyword);
    Step closeBlock();
    bool readJoint();
    void readBounds();
    uint32_t readFrameValues(std::string_view first);

    bool checkIndices();
    [[nodiscard]] SharedPtr<Animation> build(const String& name, const String& resourceName) const;
    void buildFrame(ModelKeyFrame& keyFrame, const std::vector<float>& values) const;

    const uint32_t frameCount;
    const uint32_t jointCount;
    const uint32_t componentCount;
    const float frameTime;

    State state = State::BetweenBlocks;
    uint32_t entriesLeft = 0; ///< In the current block.
    std::vector<JointData> hierarchy;
    std::vector<AABox> bounds;
    std::vector<Transform> baseFrame;
    std::vector<std::vector<float>> frames;
};

} // namespace Zorvik

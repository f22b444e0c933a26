#pragma once

#include "animation/KeyframeController.h"

#include <optional>

namespace Zorvik {

class ObjectAnimation;

/// Plays the curves of an object animation, one for each time step. A looping one starts in
/// `RM_ANIMATIONDRIVEN_LOOP`, any other in `RM_ANIMATIONDRIVEN`, so that it sets out from where the object stands.
class ObjectKeyframeController final : public KeyframeController {
public:
    ObjectKeyframeController(ObjectAnimation& animation, bool loop, float speed);

    void advance(float dt) override;
    void apply(Blender& objectBlender, Skeleton* skeleton) override;

private:
    void advanceCurves(float dt);
    void sampleCurves(double at);

    const ObjectAnimation& source;
    Transform rootStartInverse;
    std::optional<double> progress; ///< In curves. Without one, the next step begins anew.
    Transform pose;
    Observable::UpdateType poseParts = 0;
};

} // namespace Zorvik

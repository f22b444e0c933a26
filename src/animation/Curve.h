#pragma once

#include "animation/Animation.h"
#include "core/Array.h"
#include "core/math/Transform.h"

#include <array>
#include <span>

namespace Zorvik {

struct ObjectKeyFrame : KeyFrame {
    Transform transform;
    Observable::UpdateType keyFlags = 0; ///< The parts of `transform` that the keyframe drives.
};

/// One segment of a built object animation. It takes one time step to play.
struct Curve {
    /// The value is the number of controls.
    enum class Kind : uint32_t { Straight, Quadratic, Cubic };

    /// Changes the position and the rotation of `result`, each only if `keyFlags` names it.
    void sample(float t, Transform& result) const;

    Kind kind = Kind::Straight;
    Observable::UpdateType keyFlags = 0; ///< Those of the first keyframe.
    Transform start;
    std::array<Transform, 2> controls;
    Transform end;
};

/// From each keyframe to the next, or from a single one to itself.
[[nodiscard]] Array<Curve> straightCurves(std::span<const ObjectKeyFrame> keys);

/// Through every third keyframe and the last, with the others as controls. Needs two keyframes.
[[nodiscard]] Array<Curve> controlledCurves(std::span<const ObjectKeyFrame> keys);

/// A smooth spline through all keyframes. Needs two of them.
[[nodiscard]] Array<Curve> splineCurves(std::span<const ObjectKeyFrame> keys);

} // namespace Zorvik

#pragma once

#include "animation/Animation.h"
#include "animation/Curve.h"

namespace Zorvik {

enum zInterpolationMethod : uint32_t {
    IM_LINEAR = 0,
    IM_CURVED_CONTROL = 1, ///< Up to four keyframes make one curve, which plays in a single time step.
    IM_CURVED = 2,
};

/// Moves and turns a whole object, with one keyframe for each time step. What plays is the curves that the last
/// `build` made of the keyframes.
class ObjectAnimation : public Animation {
public:
    explicit ObjectAnimation(const String& name, float frameRate = 1.0f);

    [[nodiscard]] uint32_t get_totalframes() const override { return keyframes.count(); }

    /// A bad index logs an error and yields null.
    [[nodiscard]] ObjectKeyFrame* getFrame(uint32_t index) override;

    /// A rate that isn't positive gives a time step of 0, and reads back as 0.
    [[nodiscard]] float get_framerate() const;
    void set_framerate(float frameRate);

    // These return the new keyframe's index.
    uint32_t addFrame(const Vector3& position);
    uint32_t addFrame(const Quaternion& rotation);
    uint32_t addFrame(const Vector3& position, const Quaternion& rotation);

    /// Adds both ends and the keyframes between them, so that the way takes `seconds`, to the nearest time step.
    /// A time of 0 adds nothing, and a negative one only `from`.
    void addPath(const Vector3& from, const Vector3& to, float seconds);
    void addPath(const Quaternion& from, const Quaternion& to, float seconds);

    /// The later keyframes move up. `totaltime` stays, unless none is left. A bad index does nothing.
    void removeFrame(uint32_t index);

    /// False for an unknown method, which leaves no curves, and without keyframes, which leaves the old ones.
    bool build(zInterpolationMethod method);

    [[nodiscard]] const Array<Curve>& getCurves() const { return curves; }

    /// What `build` was last asked for. Nothing reads it but scripts.
    zInterpolationMethod interpolationmethod = IM_LINEAR;

private:
    uint32_t addKeyFrame(const Transform& transform, UpdateType keyFlags);
    void updateTotalTime();

    template <class T>
    void addSteps(const T& from, const T& to, float seconds);

    Array<ObjectKeyFrame> keyframes;
    Array<Curve> curves;
};

} // namespace Zorvik

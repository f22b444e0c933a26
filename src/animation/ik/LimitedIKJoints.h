#pragma once

#include "animation/ik/IKJoint.h"
#include "core/math/Ellipse.h"

/// Limits are in radians. A bad one logs an error and is kept all the same. Twist limits act with the opposite sign,
/// which existing rigs rely on: a span from -a to b lets the joint turn from -b to a about its axis.
namespace Zorvik {

/// Its limits are checked and kept, but don't hold the joint back.
class AngularIKJoint final : public IKJoint {
public:
    AngularIKJoint(Bone* parent, Bone* child, const Vector3& pivot, const Vector3& axis, const Vector3& lower,
                   const Vector3& upper);

    bool constrain(Quaternion& rotation) const override;

    /// Each component is in [-π, 0].
    [[nodiscard]] const Vector3& get_lowerlimits() const { return lowerlimits; }
    void set_lowerlimits(const Vector3& limits);

    /// Each component is in [0, π].
    [[nodiscard]] const Vector3& get_upperlimits() const { return upperlimits; }
    void set_upperlimits(const Vector3& limits);

private:
    Vector3 upperlimits;
    Vector3 lowerlimits;
};

/// Swings its axis within an elliptic cone, and twists about it.
class ConeTwistIKJoint final : public IKJoint {
public:
    ConeTwistIKJoint(Bone* parent, Bone* child, const Vector3& pivot, const Vector3& axis, float minTwist,
                     float maxTwist, float swing1, float swing2);

    bool constrain(Quaternion& rotation) const override;

    /// An angle beyond a half turn is mirrored back at it.
    [[nodiscard]] float get_minTwistSpan() const { return minTwistSpan; }
    void set_minTwistSpan(float angle);
    [[nodiscard]] float get_maxTwistSpan() const { return maxTwistSpan; }
    void set_maxTwistSpan(float angle);

    /// In [0, π]. A span of 0 allows no swing in that direction.
    [[nodiscard]] float get_swingSpan1() const { return swingSpan1; }
    void set_swingSpan1(float span);
    [[nodiscard]] float get_swingSpan2() const { return swingSpan2; }
    void set_swingSpan2(float span);

private:
    void setSwingSpan(float& field, float span, const char* name);
    bool constrainSwing(float& x, float& y) const;

    float minTwistSpan = -PI;
    float maxTwistSpan = PI;
    float swingSpan1 = PI;
    float swingSpan2 = PI;
    Ellipse swingBounds;
};

/// Only twists about its axis.
class HingeIKJoint final : public IKJoint {
public:
    HingeIKJoint(Bone* parent, Bone* child, const Vector3& pivot, const Vector3& axis, float minTwist, float maxTwist);

    bool constrain(Quaternion& rotation) const override;

    [[nodiscard]] float get_minTwistSpan() const { return minTwistSpan; }
    void set_minTwistSpan(float angle);
    [[nodiscard]] float get_maxTwistSpan() const { return maxTwistSpan; }
    void set_maxTwistSpan(float angle);

private:
    float minTwistSpan = -PI;
    float maxTwistSpan = PI;
};

} // namespace Zorvik

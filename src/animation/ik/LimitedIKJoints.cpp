/*
 * Supplies the limits behind `IKJoint::limitFrame`: `constrain` gets a rotation away from the rest
 * pose, with the joint's axis on +Z, and replaces it with a permitted one. The cone twist joint
 * splits it into swing and twist and compares sines of half angles, the hinge joint compares the
 * twist angle itself, and the angular joint lets everything through. Setters only log a bad limit
 * and go on, so the clamping has to cope with limits in the wrong order.
 */
#include "animation/ik/LimitedIKJoints.h"

#include "core/Log.h"

#include <algorithm>
#include <cmath>

namespace Zorvik {

namespace {

constexpr uint32_t MAX_ELLIPSE_ITERATIONS = 50;

void checkComponents(const Vector3& limits, float min, float max, const char* message) {
    for (uint32_t i = 0; i < 3; ++i) {
        if (limits[i] < min || limits[i] > max)
            logError(message);
    }
}

void checkTwist(const char* joint, float min, float max) {
    if (min < -PI || max > PI || min > max)
        logError(concat(joint, ":: Invalid limits for twist! Allowed values: minTwistSpan >= -PI and maxTwistSpan <= "
                               "PI, minTwistSpan must be smaller or equal to maxTwistSpan."));
}

/// The limits may be the wrong way round, which `std::clamp` doesn't allow.
float clampTwist(float twist, float min, float max) {
    // A span from -0.5 to 1 allows -1 to 0.5, so a twist of 0.8 becomes 0.5 and one of -2 becomes
    // -1. If `min` exceeds `max`, the result is `-max` for every twist.
    return std::max(-max, std::min(-min, twist));
}

/// The size of an angle in the vector part of a quaternion.
float halfSine(float angle) {
    return std::sin(angle * 0.5f);
}

float withinHalfTurn(float angle) {
    // 1.5π becomes 0.5π, which has the same half sine. Angles within a half turn skip the detour
    // and its rounding.
    return std::abs(angle) <= PI ? angle : 2.0f * std::asin(halfSine(angle));
}

Quaternion fromVectorPart(float x, float y, float z) {
    // Rounding can push the sum of squares just past 1, and the root of a negative number would be
    // NaN.
    return {x, y, z, std::sqrt(std::max(0.0f, 1.0f - x * x - y * y - z * z))};
}

/// Of the two quaternions of a rotation, the one that turns by at most half a turn.
Quaternion shortWayRound(const Quaternion& rotation) {
    return rotation.w < 0.0f ? Quaternion(-1.0f * rotation) : rotation;
}

} // namespace

AngularIKJoint::AngularIKJoint(Bone* parent, Bone* child, const Vector3& pivot, const Vector3& axis,
                               const Vector3& lower, const Vector3& upper)
    : IKJoint(parent, child, pivot, axis) {
    set_upperlimits(upper);
    set_lowerlimits(lower);
}

bool AngularIKJoint::constrain(Quaternion& /*rotation*/) const {
    // A solver therefore never counts this joint as held.
    return false;
}

void AngularIKJoint::set_lowerlimits(const Vector3& limits) {
    checkComponents(limits, -PI, 0.0f,
                    "AngularIKJoint:: Invalid lower limits! Allowed values: l >= -PI and l <= 0, lowerlimits must be "
                    "smaller or equal to upperlimits.");
    lowerlimits = limits;
}

void AngularIKJoint::set_upperlimits(const Vector3& limits) {
    checkComponents(limits, 0.0f, PI,
                    "AngularIKJoint:: Invalid upper limits! Allowed values: l >= 0 and l <= PI, lowerlimits must be "
                    "smaller or equal to upperlimits.");
    upperlimits = limits;
}

ConeTwistIKJoint::ConeTwistIKJoint(Bone* parent, Bone* child, const Vector3& pivot, const Vector3& axis, float minTwist,
                                   float maxTwist, float swing1, float swing2)
    : IKJoint(parent, child, pivot, axis) {
    set_minTwistSpan(minTwist);
    set_maxTwistSpan(maxTwist);
    set_swingSpan1(swing1);
    set_swingSpan2(swing2);
}

bool ConeTwistIKJoint::constrain(Quaternion& rotation) const {
    Quaternion swing;
    Quaternion twist;
    shortWayRound(rotation).getOrientation(swing, twist);

    // The half sine rises steadily from -π to π, so clamping sines orders twists as clamping
    // angles would. With a minimum of -π/3, a twist of π/2 (0.707) is cut to 0.5, which is π/3.
    const float allowedTwist = clampTwist(twist.z, halfSine(minTwistSpan), halfSine(maxTwistSpan));
    const bool swingChanged = constrainSwing(swing.x, swing.y);
    rotation.setOrientation(fromVectorPart(swing.x, swing.y, 0.0f), fromVectorPart(0.0f, 0.0f, allowedTwist));
    // An exact comparison will do, since a twist within the limits comes back from the clamp
    // untouched.
    return swingChanged || allowedTwist != twist.z;
}

bool ConeTwistIKJoint::constrainSwing(float& x, float& y) const {
    bool changed = (swingSpan1 != 0.0f || swingSpan2 != 0.0f) && swingBounds.closestPoint(x, y, MAX_ELLIPSE_ITERATIONS);
    // Done after the ellipse, which leaves a direction with a span of 0 open. `|=` doesn't
    // short-circuit, so the component is cleared even if `changed` is already set.
    if (swingSpan1 == 0.0f)
        changed |= std::exchange(x, 0.0f) != 0.0f;
    if (swingSpan2 == 0.0f)
        changed |= std::exchange(y, 0.0f) != 0.0f;
    return changed;
}

void ConeTwistIKJoint::set_minTwistSpan(float angle) {
    // The angle is checked before it is mirrored: -1.5π would become -0.5π and pass unnoticed.
    checkTwist("ConeTwistIKJoint", angle, maxTwistSpan);
    minTwistSpan = withinHalfTurn(angle);
}

void ConeTwistIKJoint::set_maxTwistSpan(float angle) {
    checkTwist("ConeTwistIKJoint", minTwistSpan, angle);
    maxTwistSpan = withinHalfTurn(angle);
}

void ConeTwistIKJoint::set_swingSpan1(float span) {
    setSwingSpan(swingSpan1, span, "swingSpan1");
}

void ConeTwistIKJoint::set_swingSpan2(float span) {
    setSwingSpan(swingSpan2, span, "swingSpan2");
}

void ConeTwistIKJoint::setSwingSpan(float& field, float span, const char* name) {
    if (span < 0.0f || span > PI)
        logError(concat("ConeTwistIKJoint:: Invalid limits for ", name,
                        "! Allowed values: swingSpan > 0 and swingSpan <= PI"));
    field = span;

    // An ellipse can't be flat. A direction without swing is left open here, and removed afterwards.
    const auto radius = [](float angle) { return halfSine(angle > 0.0f ? angle : PI); };
    // A span of π/2 gives a radius of 0.707, and a span of 0 gives 1, the most that a component of
    // a unit quaternion can reach.
    swingBounds.setBounds(radius(swingSpan1), radius(swingSpan2));
}

HingeIKJoint::HingeIKJoint(Bone* parent, Bone* child, const Vector3& pivot, const Vector3& axis, float minTwist,
                           float maxTwist)
    : IKJoint(parent, child, pivot, axis) {
    set_minTwistSpan(minTwist);
    set_maxTwistSpan(maxTwist);
}

bool HingeIKJoint::constrain(Quaternion& rotation) const {
    // A half turn about an axis square to +Z has no twist to measure, so it is left as it is.
    if (rotation.z * rotation.z + rotation.w * rotation.w == 0.0f)
        return false;

    // A turn of 350° has a negative `w`; negated, it reads as -10°, and is clamped as that.
    const Quaternion turn = shortWayRound(rotation);
    const float twist = 2.0f * std::atan2(turn.z, turn.w);
    const float allowed = clampTwist(twist, minTwistSpan, maxTwistSpan);
    // Built from the twist alone, which drops any swing; that is why a nonzero `x` or `y` also
    // counts as a change.
    rotation = Quaternion(Vector3::UNIT_Z, allowed);
    return allowed != twist || turn.x != 0.0f || turn.y != 0.0f;
}

void HingeIKJoint::set_minTwistSpan(float angle) {
    checkTwist("HingeIKJoint", angle, maxTwistSpan);
    minTwistSpan = angle;
}

void HingeIKJoint::set_maxTwistSpan(float angle) {
    checkTwist("HingeIKJoint", minTwistSpan, angle);
    maxTwistSpan = angle;
}

} // namespace Zorvik

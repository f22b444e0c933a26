#pragma once

#include "core/Array.h"
#include "core/SharedPtr.h"
#include "core/math/Vector3.h"

namespace Zorvik {

class IKJoint;

/// Turns a chain of joints so that its end reaches a point in the world. It starts disabled. Script thread only.
class IKSolver : public zRefBase {
public:
    /// Builds the chain anew, from this joint towards the base.
    virtual void setEndEffector(IKJoint* joint) = 0;

    virtual void set_target(const Vector3& point) = 0;
    [[nodiscard]] virtual Vector3 get_target() const = 0;

    /// Goes on from where the last call left the joints, and moves their child bones.
    virtual void solve() = 0;

    /// The distance from the target at which the end has arrived.
    virtual void set_tolerance(float distance) = 0;
    [[nodiscard]] virtual float get_tolerance() const = 0;

    virtual void set_maxiterations(uint32_t count) = 0;
    [[nodiscard]] virtual uint32_t get_maxiterations() const = 0;

    void enable() { isEnabled = true; }
    void disable() { isEnabled = false; }
    [[nodiscard]] bool enabled() const { return isEnabled; }

    void enableRotationLimits() { rotationLimits = true; }
    void disableRotationLimits() { rotationLimits = false; }
    [[nodiscard]] bool rotationLimitsEnabled() const { return rotationLimits; }

protected:
    Array<WeakPtr<IKJoint>> chain; ///< The end first, the base last.

private:
    bool isEnabled = false;
    bool rotationLimits = true;
};

} // namespace Zorvik

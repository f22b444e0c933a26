#pragma once

#include "animation/ik/IKSolver.h"

namespace Zorvik {

/// Cyclic coordinate descent: from the end to the base, each joint is turned so that the end points at the target.
/// That repeats until the end has arrived, every joint is held by its limits, or the iterations are spent.
class CCDIKSolver final : public IKSolver {
public:
    /// The chain stops at a bone that has no further joint, or a solver of its own. It can't branch.
    void setEndEffector(IKJoint* joint) override;

    void set_target(const Vector3& point) override { target = point; }
    [[nodiscard]] Vector3 get_target() const override { return target; }

    void solve() override;

    void set_tolerance(float distance) override { toleranceSquared = distance * distance; }
    [[nodiscard]] float get_tolerance() const override { return std::sqrt(toleranceSquared); }

    void set_maxiterations(uint32_t count) override { maxIterations = count; }
    [[nodiscard]] uint32_t get_maxiterations() const override { return maxIterations; }

private:
    void walkToBase(IKJoint& end);
    [[nodiscard]] Vector3 effectorPoint() const;

    /// Tells whether the joint was held by its limits.
    bool step(IKJoint& joint) const;

    float toleranceSquared = 0.08f;
    uint32_t maxIterations = 1000;
    Vector3 target;
    Vector3 effectorOffset; ///< The point that is to reach the target, in the end joint's frame.
};

} // namespace Zorvik

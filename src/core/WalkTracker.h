#pragma once

namespace Zorvik {

/// Lets an object walk a list of callbacks that may start another walk, or destroy the object itself.
class WalkTracker {
public:
    /// Lives on the stack for the length of one walk.
    class Walk {
    public:
        explicit Walk(WalkTracker& tracker);
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
        ~Walk() {
            if (tracker)
                tracker->innermost = outer;
        }

        [[nodiscard]] bool isOutermost() const { return outer == nullptr; }
        /// Once this is true, nothing of the tracker's owner may be touched.
        [[nodiscard]] bool ownerIsGone() const { return tracker == nullptr; }

    private:
        friend class WalkTracker;

        WalkTracker* tracker;
        Walk* outer;
    };

    WalkTracker() = default;
    /// Walks belong to the object they started on, so a copy has none.
    WalkTracker(const WalkTracker&) {}
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): nothing is assigned.
    WalkTracker& operator=(const WalkTracker&) { return *this; }
    ~WalkTracker();

    [[nodiscard]] bool isWalking() const { return innermost != nullptr; }

private:
    Walk* innermost = nullptr;
};

} // namespace Zorvik

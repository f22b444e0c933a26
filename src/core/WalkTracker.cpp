/*
 * Chains the running walks, innermost first, so that a dying tracker can tell each one it is gone.
 */
#include "core/WalkTracker.h"

#include <utility>

namespace Zorvik {

WalkTracker::Walk::Walk(WalkTracker& tracker) : tracker(&tracker), outer(std::exchange(tracker.innermost, this)) {}

WalkTracker::~WalkTracker() {
    for (Walk* walk = innermost; walk; walk = walk->outer)
        walk->tracker = nullptr;
}

} // namespace Zorvik

#include "core/Event.h"

namespace Zorvik {

int DelegatePtrSortFunctor::operator()(const SharedPtr<Delegate>& a, const SharedPtr<Delegate>& b) const {
    if (a == b || (a && b && a->equals(*b)))
        return 0;
    return a < b ? -1 : 1;
}

Event& Event::operator+=(SharedPtr<Delegate> delegate) {
    delegates.add(std::move(delegate));
    return *this;
}

Event& Event::operator-=(const SharedPtr<Delegate>& delegate) {
    // The slot stays, so that a firing in progress keeps its place.
    if (const uint32_t slot = delegates.find(delegate); slot < delegates.count())
        delegates[slot].reset();
    return *this;
}

void Event::fire(const Argument* arguments, uint32_t count) {
    const WalkTracker::Walk firing(firings);
    for (uint32_t slot = delegates.count(); slot-- > 0 && !firing.ownerIsGone();) {
        if (slot >= delegates.count())
            continue;
        const SharedPtr<Delegate> delegate = delegates[slot];
        if ((delegate && delegate->invoke(arguments, count)) || firing.ownerIsGone() || slot >= delegates.count())
            continue;
        // Removal moves another delegate into the slot, which an outer firing might then call twice.
        if (firing.isOutermost())
            delegates.removeAt(slot);
        else
            delegates[slot].reset();
    }
}

} // namespace Zorvik

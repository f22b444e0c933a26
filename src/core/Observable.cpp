/*
 * Calls registered callbacks on changes and on destruction, while those callbacks may alter the
 * lists themselves. Update observers are walked by index: during a walk, additions go to the end
 * and removals only clear the callback, so no index shifts. The outermost walk then erases the
 * cleared entries and restores the order. Destruction observers are instead taken off the end,
 * each before its call.
 */
#include "core/Observable.h"

#include "core/Log.h"

namespace Zorvik {

namespace {

template <class Observers>
void removeEntriesOf(const zObserver* observer, Observers& observers) {
    // Backwards, so that a removal shifts only entries that have been checked.
    for (uint32_t i = observers.count(); i-- > 0;)
        if (observers.keyAt(i).observer == observer)
            observers.removeAt(i);
}

} // namespace

int Observable::PrioritySortFunctor::operator()(const Registration& a, const Registration& b) const {
    // Priorities 5 and 3 give -1, so 5 comes first; 5 and 0 compare by address, which makes them
    // equal for one observer.
    if (a.priority != 0 && b.priority != 0 && a.priority != b.priority)
        return a.priority > b.priority ? -1 : 1;
    return DefaultSortFunctor<zObserver*>{}(a.observer, b.observer);
}

Observable::~Observable() {
    notifyDestroyed();
}

void Observable::addUpdateEntry(Registration registration, UpdateCallback callback) {
    if (!notifications.isWalking())
        updateObservers.sort();
    // Priority 0 among others makes the order ambiguous, so a search by halves could miss the entry.
    const uint32_t index = updateObservers.findIf(
        [&](const auto& entry) { return PrioritySortFunctor{}(entry.first, registration) == 0; });
    // An entry that was cleared during the walk but not yet passed matches too, and is revived in
    // its old place.
    if (index < updateObservers.count())
        updateObservers.data()[index] = {registration, callback};
    else if (notifications.isWalking())
        updateObservers.add({registration, callback});
    else
        updateObservers.insert(registration, callback);
}

void Observable::removeObserver(const zObserver* observer, Notification kind) {
    if (kind != Notification::Destruction && kind != Notification::Update && kind != Notification::Both) {
        logError("An unknown notification type was used on an Observable object");
        return;
    }
    if (kind != Notification::Destruction)
        removeUpdateEntries(observer);
    if (kind != Notification::Update)
        removeEntriesOf(observer, destructionObservers);
}

void Observable::removeUpdateEntries(const zObserver* observer) {
    if (!notifications.isWalking()) {
        removeEntriesOf(observer, updateObservers);
        return;
    }
    for (auto& [registration, callback] : updateObservers) {
        if (registration.observer == observer) {
            callback = nullptr;
            hasRemovedEntries = true;
        }
    }
}

void Observable::notify(UpdateType type) {
    callUpdateObservers(nullptr, type);
}

void Observable::notifyOthers(const zObserver* except, UpdateType type) {
    callUpdateObservers(except, type);
}

void Observable::callUpdateObservers(const zObserver* except, UpdateType type) {
    const uint32_t countBefore = updateObservers.count();
    if (countBefore == 0)
        return;
    const WalkTracker::Walk walk(notifications);
    // The count is read anew each round, so observers that a callback adds are reached as well.
    for (uint32_t i = 0; i < updateObservers.count(); ++i) {
        auto& [registration, callback] = updateObservers.data()[i];
        // An observer that has missed its turn gets a new entry if it comes back, which this walk still reaches.
        if (!callback && walk.isOutermost())
            registration.observer = nullptr;
        if (!callback || registration.observer == except)
            continue;
        (registration.observer->*callback)(this, type);
        // The callback may have destroyed this object, so no member may be touched before this
        // check.
        if (walk.ownerIsGone())
            return;
    }
    // Nothing is erased during a walk, so a higher count is sure proof of additions.
    const bool wereAdded = updateObservers.count() > countBefore;
    if (walk.isOutermost() && (wereAdded || hasRemovedEntries))
        settleUpdateObservers(wereAdded);
}

void Observable::settleUpdateObservers(bool wereAdded) {
    hasRemovedEntries = false;
    updateObservers.removeIf([](const auto& entry) { return !entry.second; });
    if (!wereAdded || updateObservers.isEmpty())
        return;
    // Leaves the order that the same additions would have made outside a notification.
    const auto newest = updateObservers.last();
    // `insert` sorts the others before it appends: 9 and 5 joined by 7, then 8, end as 9, 7, 5, 8.
    updateObservers.truncate(updateObservers.count() - 1);
    updateObservers.insert(newest.first, newest.second);
}

void Observable::notifyDestroyed() {
    // `left` bounds the calls, so callbacks that keep adding observers can't prolong the loop;
    // what remains is dropped unnotified.
    for (uint32_t left = destructionObservers.count(); left > 0 && !destructionObservers.isEmpty(); --left) {
        // A copy, since the entry is gone before its callback runs and a nested call can't reach
        // it again.
        const auto [registration, callback] = destructionObservers.last();
        destructionObservers.truncate(destructionObservers.count() - 1);
        (registration.observer->*callback)(this);
    }
    destructionObservers.clear();
}

} // namespace Zorvik

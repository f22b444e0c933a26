#pragma once

#include "core/Array.h"
#include "core/Delegate.h"
#include "core/WalkTracker.h"

namespace Zorvik {

/// By address, with empty handles first; but delegates with the same target are equal.
struct DelegatePtrSortFunctor {
    int operator()(const SharedPtr<Delegate>& a, const SharedPtr<Delegate>& b) const;
};

/// A list of delegates, called newest first. Script thread only.
///
/// A delegate may add and remove delegates, fire the event again, or destroy it. One that is added during a firing
/// waits for the next; one that is removed is not called again.
class Event : public zRefBase {
public:
    static constexpr size_t MAX_ARGUMENTS = 10;

    /// A delegate that is added twice is called twice.
    Event& operator+=(SharedPtr<Delegate> delegate);
    /// Removes the first delegate that `equals` this one.
    Event& operator-=(const SharedPtr<Delegate>& delegate);

    void fire(const Argument* arguments, uint32_t count);

    /// Takes whatever an `Argument` can be made from.
    template <class... Values>
    requires(sizeof...(Values) <= MAX_ARGUMENTS) &&
        (std::is_constructible_v<Argument, const Values&> && ...) void fire(const Values&... values) {
        if (!hasDelegates())
            return;
        if constexpr (sizeof...(Values) == 0) {
            fire(nullptr, 0);
        } else {
            const Argument arguments[] = {Argument(values)...};
            fire(arguments, sizeof...(Values));
        }
    }

    /// A removed delegate still counts until the next firing.
    [[nodiscard]] bool hasDelegates() const { return !delegates.isEmpty(); }

private:
    Array<SharedPtr<Delegate>, DelegatePtrSortFunctor> delegates;
    WalkTracker firings;
};

} // namespace Zorvik

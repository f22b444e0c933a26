#pragma once

#include "core/Map.h"
#include "core/WalkTracker.h"

#include <concepts>

namespace Zorvik {

/// The base of whatever follows an `Observable`. An observer must remove itself before it dies.
/// It has no virtual function, so it may stand anywhere among the bases of a counted class.
class zObserver {};

/// Tells its observers of changes and of its destruction. One thread at a time.
///
/// Observers are called by priority, the higher first; by address where priorities are equal or one is 0. But the
/// newest is last whatever its priority, until another is added. A callback may add and remove observers, notify
/// again or destroy the observable: each observer that is still registered is called once.
class Observable : public zRefBase {
public:
    /// Bits of what changed. They are passed on as they are.
    using UpdateType = uint8_t;
    static constexpr UpdateType UPDATE_ROTATION = 1;
    static constexpr UpdateType UPDATE_POSITION = 2;
    static constexpr UpdateType UPDATE_SCALE = 4;
    static constexpr UpdateType UPDATE_ALL = 255;

    using Priority = uint32_t;

    enum class Notification { Destruction, Update, Both };

    Observable() = default;
    /// Observers follow one object, so they are never copied.
    Observable(const Observable&) : zRefBase() {}
    Observable& operator=(const Observable&) { return *this; }
    ~Observable() override;

    /// The callback's first argument is this `Observable`. Adding an observer again replaces its callback.
    template <std::derived_from<zObserver> T>
    void addObserver(std::type_identity_t<T>* observer, Priority priority,
                     void (T::*callback)(const void*, UpdateType)) {
        addUpdateEntry({observer, priority}, static_cast<UpdateCallback>(callback));
    }

    /// Destruction observers are called in the reverse order.
    template <std::derived_from<zObserver> T>
    void addDestructionObserver(std::type_identity_t<T>* observer, Priority priority,
                                void (T::*callback)(const void*)) {
        destructionObservers.insert({observer, priority}, static_cast<DestructionCallback>(callback));
    }

    void removeObserver(const zObserver* observer, Notification kind);

    virtual void notify(UpdateType type);
    virtual void notifyOthers(const zObserver* except, UpdateType type);

    /// Tells and forgets the destruction observers. The destructor does so too; a derived class calls this from its
    /// own if the observers need its members.
    void notifyDestroyed();

private:
    using UpdateCallback = void (zObserver::*)(const void*, UpdateType);
    using DestructionCallback = void (zObserver::*)(const void*);

    struct Registration {
        zObserver* observer;
        Priority priority;
    };

    struct PrioritySortFunctor {
        int operator()(const Registration& a, const Registration& b) const;
    };

    void addUpdateEntry(Registration registration, UpdateCallback callback);
    void removeUpdateEntries(const zObserver* observer);
    void callUpdateObservers(const zObserver* except, UpdateType type);
    void settleUpdateObservers(bool wereAdded);

    /// Nothing moves in this map during a notification: a removed entry only loses its callback.
    Map<Registration, UpdateCallback, PrioritySortFunctor> updateObservers;
    Map<Registration, DestructionCallback, PrioritySortFunctor> destructionObservers;
    WalkTracker notifications;
    bool hasRemovedEntries = false;
};

} // namespace Zorvik

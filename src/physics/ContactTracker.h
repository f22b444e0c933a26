#pragma once

#include "core/Array.h"
#include "core/SharedPtr.h"
#include "core/math/Vector3.h"

#include <LinearMath/btHashMap.h>

class btDispatcher;
class btPersistentManifold;

namespace Zorvik {

class Proxy;
class World;

/// Two proxies that touch. (a, b) equals (b, a).
struct BulletCollisionPair {
    [[nodiscard]] unsigned getHash() const;
    [[nodiscard]] bool equals(const BulletCollisionPair& other) const {
        return (first == other.first && second == other.second) || (first == other.second && second == other.first);
    }

    Proxy* first;
    Proxy* second;
};

/// Turns the contacts that Bullet finds in one world into the collision events of the proxies.
///
/// A listener may do anything to any proxy. So the contacts are copied out of Bullet before the first one is called,
/// and a proxy is held only while its own event fires.
class ContactTracker {
public:
    explicit ContactTracker(const World& world) : world(world) {}

    /// To be called after each step.
    void processCollisions(btDispatcher& dispatcher);

    // These forget contacts without an event.
    void removePairsOf(const Proxy& proxy);
    void clear() { pairs.clear(); }

private:
    struct WeakPair {
        WeakPtr<Proxy> first;
        WeakPtr<Proxy> second;
    };

    /// The mean of the penetrating points of one manifold.
    struct Contact : WeakPair {
        Vector3 onFirst;
        Vector3 onSecond;
        Vector3 normal; ///< Points from the second proxy to the first.
        float appliedImpulse = 0.0f;
    };

    void collect(const btPersistentManifold& manifold);
    void report(const Contact& contact);
    void reportEndedPairs();
    [[nodiscard]] bool isInWorld(const WeakPair& pair) const;

    const World& world;

    /// The step in which each pair last touched. It keeps the pairs in an array, in the order in which they came.
    btHashMap<BulletCollisionPair, uint32_t> pairs;
    uint32_t step = 0;

    // Empty between steps, and kept for their buffers.
    Array<Contact> contacts;
    Array<WeakPair> ended;
};

} // namespace Zorvik

/*
 * Compares the contacts of one step with the pairs known from earlier steps to tell whether a
 * touch begins, goes on or has ended. `processCollisions` first averages each manifold into a
 * `Contact`, then reports these, and last looks for pairs that this step did not stamp. Each known
 * pair carries the number of the step in which it last touched. Since listeners may destroy
 * proxies or move them out of the world, membership is checked again around the events.
 */
#include "physics/ContactTracker.h"

#include "physics/BulletFilterCallback.h"
#include "physics/BulletMath.h"
#include "physics/CollisionInfo.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace Zorvik {

namespace {

bool hasListeners(const Proxy& proxy, zCollisionEventType event) {
    if (event == CET_COLLISION)
        return proxy.hasCollisionListeners();
    return event == CET_COLLIDING ? proxy.hasCollidingListeners() : proxy.hasCollisionEndedListeners();
}

bool hasAnyListeners(const Proxy& proxy) {
    return proxy.hasCollisionListeners() || proxy.hasCollidingListeners() || proxy.hasCollisionEndedListeners();
}

/// Fires the event of `listener`, if both proxies still live.
void tell(const WeakPtr<Proxy>& listener, const WeakPtr<Proxy>& other, zCollisionEventType event,
          const Vector3& position = {}, const Vector3& normal = {}, float appliedImpulse = 0.0f) {
    // A proxy may have died since the contact was copied, even through the event fired just before
    // this one.
    if (!listener || !other || !hasListeners(*listener.get(), event))
        return;
    // Keeps the listener alive until its event returns, even if a callback drops the last other
    // reference.
    const SharedPtr<Proxy> held = listener.lock();
    if (event == CET_COLLISION_ENDED) {
        held->fireCollisionEnded(*other.get());
        return;
    }

    // Made anew for each proxy that is told, because a listener may keep it and the two sides get
    // different values.
    const auto info = makeShared<CollisionInfo>();
    info->pos = position;
    info->normal = normal;
    info->appliedImpulse = appliedImpulse;
    if (event == CET_COLLISION)
        held->fireCollision(*other.get(), info.get());
    else
        held->fireColliding(*other.get(), info.get());
}

} // namespace

// Taking the smaller address first gives (a, b) and (b, a) the same hash, as `equals` demands. The
// upper half of the product is used because the low bits of aligned addresses hardly differ, while
// `btHashMap` picks its bucket by the low bits of the hash.
unsigned BulletCollisionPair::getHash() const {
    constexpr uint64_t GOLDEN_RATIO = 0x9E3779B97F4A7C15;
    const auto a = reinterpret_cast<uintptr_t>(first);
    const auto b = reinterpret_cast<uintptr_t>(second);
    return static_cast<unsigned>((std::min(a, b) * GOLDEN_RATIO + std::max(a, b)) * GOLDEN_RATIO >> 32);
}

void ContactTracker::processCollisions(btDispatcher& dispatcher) {
    // Comes first, so that stamps of this step differ from older ones. Stamps are compared for
    // equality alone, so the counter may wrap around.
    ++step;
    for (int i = 0, count = dispatcher.getNumManifolds(); i < count; ++i)
        collect(*dispatcher.getManifoldByIndexInternal(i));
    for (const Contact& contact : contacts)
        report(contact);
    contacts.truncate(0);
    reportEndedPairs();
}

void ContactTracker::removePairsOf(const Proxy& proxy) {
    // `btHashMap` fills the gap of a removed entry with its last one. Going backwards, that entry
    // has already been checked.
    for (int i = pairs.size(); i-- > 0;) {
        // A copy, since removal overwrites the stored key.
        const BulletCollisionPair pair = pairs.getKeyAtIndex(i);
        if (pair.first == &proxy || pair.second == &proxy)
            pairs.remove(pair);
    }
}

void ContactTracker::collect(const btPersistentManifold& manifold) {
    if (manifold.getNumContacts() == 0)
        return;
    Proxy& first = proxyOf(*manifold.getBody0());
    Proxy& second = proxyOf(*manifold.getBody1());
    // Such a pair isn't tracked. If a listener is added while the two touch, the next contact
    // counts as `CET_COLLISION`.
    if (!hasAnyListeners(first) && !hasAnyListeners(second))
        return;

    Contact sum;
    float count = 0.0f;
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
        const btManifoldPoint& point = manifold.getContactPoint(i);
        // Bullet also keeps points that are close but apart. With distances of -0.02, -0.01 and
        // 0.005, two points enter the mean.
        if (point.getDistance() >= 0.0f)
            continue;
        sum.onFirst += fromBullet(point.getPositionWorldOnA());
        sum.onSecond += fromBullet(point.getPositionWorldOnB());
        sum.normal += fromBullet(point.m_normalWorldOnB);
        sum.appliedImpulse += point.getAppliedImpulse();
        ++count;
    }
    // Without a penetrating point nothing is stored, so a known pair counts as ended in this step.
    if (count > 0.0f)
        contacts.add({{&first, &second},
                      sum.onFirst / count,
                      sum.onSecond / count,
                      sum.normal / count,
                      sum.appliedImpulse / count});
}

void ContactTracker::report(const Contact& contact) {
    if (!isInWorld(contact))
        return;

    const BulletCollisionPair pair{contact.first.get(), contact.second.get()};
    uint32_t* lastTouched = pairs.find(pair);
    // Stamped before the events, because a listener may change the map and leave this pointer
    // dangling. If a pair has two manifolds in its first step, the first is reported as a
    // collision and the second as colliding.
    if (lastTouched)
        *lastTouched = step;

    const zCollisionEventType event = lastTouched ? CET_COLLIDING : CET_COLLISION;
    // The stored normal points from second to first, so it is negated here to point away from the
    // proxy that is told.
    tell(contact.first, contact.second, event, contact.onFirst, -contact.normal, contact.appliedImpulse);
    tell(contact.second, contact.first, event, contact.onSecond, contact.normal, contact.appliedImpulse);
    // A pair is remembered by plain pointers, so it must not be inserted if a listener has just
    // destroyed a proxy or taken it out of the world.
    if (event == CET_COLLISION && isInWorld(contact))
        pairs.insert(pair, step);
}

void ContactTracker::reportEndedPairs() {
    for (int i = pairs.size(); i-- > 0;) {
        // In step 8, a pair stamped 7 has ended. It is copied with weak pointers, as listeners may
        // change `pairs` before its turn comes.
        if (*pairs.getAtIndex(i) != step)
            ended.add({pairs.getKeyAtIndex(i).first, pairs.getKeyAtIndex(i).second});
    }
    for (const auto& [first, second] : ended) {
        // An earlier listener may have had the pair forgotten.
        const BulletCollisionPair pair{first.get(), second.get()};
        if (!pairs.find(pair))
            continue;
        // Forgotten before the events, so the map no longer holds the pair while listeners run.
        pairs.remove(pair);
        tell(first, second, CET_COLLISION_ENDED);
        tell(second, first, CET_COLLISION_ENDED);
    }
    ended.truncate(0);
}

bool ContactTracker::isInWorld(const WeakPair& pair) const {
    const Proxy* first = pair.first.get();
    const Proxy* second = pair.second.get();
    return first && second && first->getWorld() == &world && second->getWorld() == &world;
}

} // namespace Zorvik

#pragma once

#include "physics/Proxy.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace Zorvik {

/// Every object that the engine gives to Bullet carries its proxy.
[[nodiscard]] inline Proxy& proxyOf(const btCollisionObject& object) {
    return *static_cast<Proxy*>(object.getUserPointer());
}

[[nodiscard]] inline Proxy& proxyOf(const btBroadphaseProxy& handle) {
    return proxyOf(*static_cast<const btCollisionObject*>(handle.m_clientObject));
}

[[nodiscard]] inline bool mayCollide(const Proxy& a, const Proxy& b) {
    return (a.get_type() != PT_STATIC || b.get_type() != PT_STATIC) &&
           a.matchesMasks(b.get_collisionGroupBitmask(), b.get_collidesWithBitmask());
}

/// Decides which bodies may touch, by their proxies. Bullet's own groups and masks have no say.
class BulletFilterCallback final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* first, btBroadphaseProxy* second) const override {
        return mayCollide(proxyOf(*first), proxyOf(*second));
    }
};

} // namespace Zorvik

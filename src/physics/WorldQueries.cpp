/*
 * Answers questions about the bodies in a world without taking a step: which one a ray meets
 * first, and whether a given one penetrates another. Both queries hand Bullet a callback that
 * first screens candidates by the masks of their proxies and then gathers the result, which is
 * read once the call returns.
 */
#include "physics/World.h"

#include "physics/BulletFilterCallback.h"
#include "physics/BulletMath.h"
#include "scene/Object.h"

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <boost/function.hpp>

namespace Zorvik {

namespace {

struct ClosestRayResultCallbackFiltered final : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;

    // Replaces Bullet's own check, so the base's filter group and mask have no say. The masks
    // start at 0 and must be set before the ray is cast.
    bool needsCollision(btBroadphaseProxy* handle) const override {
        return proxyOf(*handle).matchesMasks(rayGroup, rayCollidesWith);
    }

    zCollisionGroupBitmask rayGroup = 0;
    zCollisionGroupBitmask rayCollidesWith = 0;
};

struct SensorContactResultCallbackFiltered final : btCollisionWorld::ContactResultCallback {
    SensorContactResultCallbackFiltered(const btCollisionObject& body, zCollisionGroupBitmask group,
                                        zCollisionGroupBitmask collidesWith)
        : body(body), group(group), collidesWith(collidesWith) {}

    bool needsCollision(btBroadphaseProxy* handle) const override {
        // The body itself is left out because the probe has its shape and place, and would report
        // penetrating it.
        return handle->m_clientObject != &body && proxyOf(*handle).matchesMasks(group, collidesWith);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Distance is negative only where shapes overlap: -0.01 is a hit, while 0 or 0.01 is not.
        // One hit is enough, and later points cannot undo it.
        hit = hit || point.getDistance() < 0.0f;
        return 1.0f;
    }

    const btCollisionObject& body;
    zCollisionGroupBitmask group;
    zCollisionGroupBitmask collidesWith;
    bool hit = false;
};

Object* objectOf(const btCollisionObject* body) {
    Entity* entity = body ? proxyOf(*body).getEntity() : nullptr;
    return entity ? dynamic_cast<Object*>(entity->get_owner()) : nullptr;
}

} // namespace

bool World::pickClosestObject(const Vector3& from, const Vector3& to, const PickingCallbackFn& callback,
                              zCollisionGroupBitmask rayGroup, zCollisionGroupBitmask rayCollidesWith) const {
    ClosestRayResultCallbackFiltered ray(toBullet(from), toBullet(to));
    ray.rayGroup = rayGroup;
    ray.rayCollidesWith = rayCollidesWith;
    // Bullet would divide by the length of the ray.
    if (from != to)
        getDynamicsWorld().rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);

    // Null after a miss or a skipped test. The nearest body counts even if it belongs to no
    // object, so it hides any object behind it.
    Object* object = objectOf(ray.m_collisionObject);
    if (callback && object)
        callback(object->get_scene(), object, fromBullet(ray.m_hitPointWorld), fromBullet(ray.m_hitNormalWorld));
    else if (callback)
        callback(scene, nullptr, {}, {});
    return object != nullptr;
}

bool World::isColliding(const btCollisionObject& body, zCollisionGroupBitmask group,
                        zCollisionGroupBitmask collidesWith) const {
    if (!body.getCollisionShape())
        return false;

    // Bullet finds no contacts between two bodies that are asleep or static, so one that is awake stands in.
    btCollisionObject probe;
    // The shape is only borrowed, as a collision object does not delete its shape.
    probe.setCollisionShape(const_cast<btCollisionShape*>(body.getCollisionShape()));
    // A new collision object is flagged as static. Setting the flags replaces that, which is what
    // lets the probe meet static bodies.
    probe.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
    probe.setUserPointer(body.getUserPointer());
    probe.setWorldTransform(body.getWorldTransform());

    SensorContactResultCallbackFiltered sensor(body, group, collidesWith);
    // Bodies may have been moved since the last step, and the search goes by their bounding boxes,
    // so stale ones could hide a contact.
    getDynamicsWorld().updateAabbs();
    getDynamicsWorld().contactTest(&probe, sensor);
    return sensor.hit;
}

} // namespace Zorvik

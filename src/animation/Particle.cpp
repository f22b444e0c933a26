/*
 * Launches and ages what an emitter sends out: an object, another entity or a bare point. `spawn`
 * places it and sets it moving, and `age` counts down its energy and takes a spent object out of
 * its scene. For an entity that isn't an object, a follower keeps the given point up to date.
 */
#include "animation/Particle.h"

#include "core/Log.h"
#include "physics/World.h"
#include "scene/Object.h"
#include "scene/Scene.h"

namespace Zorvik {

namespace {

Object* asObject(Entity* entity) {
    return dynamic_cast<Object*>(entity);
}

} // namespace

/// Copies an entity's position into a point. A particle can't observe for itself, as it is moved about by value.
class Particle::PointFollower : public zRefBase, public zObserver {
public:
    PointFollower(Entity& entity, Vector3& point) : entity(&entity), point(point) {
        entity.addObserver(this, 1, &PointFollower::onEntityChanged);
        point = entity.get_position();
    }
    ~PointFollower() override { entity->removeObserver(this, Observable::Notification::Update); }

private:
    void onEntityChanged(const void* /*observable*/, Observable::UpdateType change) {
        if (change & Observable::UPDATE_POSITION)
            point = entity->get_position();
    }

    // Keeps the entity alive, so that the destructor can still unregister from it.
    SharedPtr<Entity> entity;
    Vector3& point;
};

Particle::Particle(SharedPtr<Entity> entity, uint32_t energy, Vector3* pointRef)
    : energy(energy), initialEnergy(energy), entity(std::move(entity)), pointRef(pointRef) {}

void Particle::spawn(Scene& scene, const Vector3& position, const Quaternion& rotation, const Vector3& velocity) {
    if (!entity) {
        if (pointRef)
            *pointRef = position;
        else
            logWarning("Particle without entity, and without point reference found! IMPOSSIBRU!");
        return;
    }

    entity->setPosition(position);
    entity->setRotation(rotation);
    entity->set_angVel(Vector3::ZERO);
    entity->set_linVel(velocity);
    Proxy* proxy = entity->get_proxy();
    if (proxy)
        proxy->enable();
    if (Object* object = asObject(entity.get())) {
        scene.add(object);
        return;
    }
    // Only an object is handed to the scene, so another entity's proxy goes into the physics world
    // directly.
    if (proxy)
        scene.get_world()->addProxy(proxy);
    // A particle that is spawned again still has its follower, and a second one would only copy
    // the same position twice.
    if (pointRef && !follower)
        follower = makeShared<PointFollower>(*entity, *pointRef);
}

int32_t Particle::age(uint32_t amount) {
    if (energy == ENDLESS)
        return 1;
    energy -= amount;
    // Taking more than is left wraps the unsigned value round, and reading it as signed turns it
    // into a negative number: 2 less 5 gives -3.
    const auto left = static_cast<int32_t>(energy);
    if (left > 0)
        return left;
    if (Object* object = asObject(entity.get()))
        object->setScene(nullptr);
    return left;
}

} // namespace Zorvik

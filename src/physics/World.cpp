/*
 * Advances Bullet in steps of fixed length and carries the results over to the entities. Time
 * collects in `accumulator`; for each whole step in it the observers are told, forces and joints
 * are prepared, Bullet runs, and then collisions are reported and the moved entities placed. What
 * is left over serves to blend the entities between poses. The world shares ownership of joints
 * and moved entities, but has plain pointers to proxies, so these must be erased before they die.
 */
#include "physics/World.h"

#include "physics/BulletFilterCallback.h"
#include "physics/BulletMath.h"
#include "physics/CharacterProxy.h"
#include "physics/ContactTracker.h"
#include "physics/PlatformProxy.h"
#include "physics/joints/Joint.h"
#include "scene/Entity.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <unordered_set>

namespace Zorvik {

namespace {

/// Bullet divides by how easily two bodies in contact turn about each axis of their rolling friction. If neither can,
/// as when one is static and the other has an angular factor of 0, both would become NaN.
class ConstraintSolver final : public btSequentialImpulseConstraintSolver {
    // The base builds the rows first, as there is nothing to mend before that. A row whose inverse
    // came out as 1 / 0 is then zeroed on both sides, so it asks for no impulse, while sound rows
    // keep their friction.
    void convertContacts(btPersistentManifold** manifolds, int count, const btContactSolverInfo& info) override {
        btSequentialImpulseConstraintSolver::convertContacts(manifolds, count, info);
        for (int i = 0; i < m_tmpSolverContactRollingFrictionConstraintPool.size(); ++i) {
            btSolverConstraint& row = m_tmpSolverContactRollingFrictionConstraintPool[i];
            if (!std::isfinite(row.m_jacDiagABInv))
                row.m_jacDiagABInv = row.m_rhs = 0.0f;
        }
    }
};

} // namespace

struct World::Simulation {
    explicit Simulation(World& world) : contacts(world) {
        broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairCallback);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        dynamicsWorld.setWorldUserInfo(&world);
        dynamicsWorld.setGravity({0, 0, 0});
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btGhostPairCallback ghostPairCallback;
    BulletFilterCallback filter;
    btDbvtBroadphase broadphase;
    ConstraintSolver solver;
    // Keeps pointers to the four parts passed in, so it has to be declared after them: it is then
    // built last and destroyed first.
    btDiscreteDynamicsWorld dynamicsWorld{&dispatcher, &broadphase, &solver, &configuration};
    ContactTracker contacts;
    std::unordered_set<Proxy*> proxies;
};

World::World(Scene* scene) : scene(scene), simulation(std::make_unique<Simulation>(*this)) {}

World::~World() {
    // Both loops here count on the call to shrink the container, through `releaseJoint` and
    // `eraseProxy`; if it did not, they would never end. Joints go first, while the bodies that
    // they link still exist.
    while (!joints.isEmpty())
        joints.last()->detach();
    simulation->contacts.clear();
    while (!simulation->proxies.empty())
        (*simulation->proxies.begin())->destroyBody();
}

float World::update(float seconds, Event& stepped) {
    accumulator += seconds;
    // `takeStep` lowers the accumulator. With 0.04 s in it, two steps run and about 0.0067 s
    // remain, which gives a fraction of 0.4.
    while (accumulator >= STEP) {
        takeStep();
        stepped.fire(STEP);
    }

    const float fraction = std::min(accumulator / STEP, 1.0f);
    // `moved` is emptied only when a step begins, so in a frame too short for a step the entities
    // of the last one are still blended onwards.
    placeMovedEntities([fraction](Proxy& proxy) { proxy.interpolateEntity(fraction); });
    return fraction;
}

void World::takeStep() {
    moved.truncate(0);
    notify(UPDATE_ALL);
    applyForces();
    for (const SharedPtr<Joint>& joint : joints)
        joint->prepareStep();

    stepping = true;
    // A maximum of 0 substeps makes Bullet take a single step of just this length and keep no
    // remainder of its own, which would compete with `accumulator`.
    simulation->dynamicsWorld.stepSimulation(STEP, 0, STEP);
    stepping = false;

    // Comes after `stepping` is cleared, since the listeners called from here may change the
    // world, which Bullet could not bear in mid-step.
    simulation->contacts.processCollisions(simulation->dispatcher);
    accumulator -= STEP;
    placeMovedEntities([](Proxy& proxy) { proxy.syncEntity(); });
}

// Walks backwards, so that removing entry i disturbs only places already visited, however the gap
// is filled. `isForced` mirrors membership in `forced` and has to change along with it.
void World::applyForces() {
    // Bullet clears the forces after each step.
    for (uint32_t i = forced.count(); i-- > 0;) {
        Proxy& proxy = *forced[i];
        proxy.isForced = proxy.hasForces();
        if (proxy.isForced)
            proxy.applyForces();
        else
            forced.removeAt(i, false);
    }
}

template <class Place>
void World::placeMovedEntities(Place place) {
    // The list's references keep an entity alive even if an observer told along the way drops it.
    for (const SharedPtr<Entity>& entity : moved) {
        // Since the step, the entity may have lost its proxy, or have gone on to another world.
        Proxy* proxy = entity->get_proxy();
        if (!proxy || proxy->getEntity() != entity.get() || (proxy->getWorld() && proxy->getWorld() != this))
            continue;
        place(*proxy);
        proxy->notifyEntity();
    }
}

void World::addProxy(Proxy* proxy) {
    if (proxy)
        proxy->setWorld(this);
}

void World::removeProxy(Proxy* proxy) {
    if (!proxy)
        return;
    proxy->detachJoints();
    proxy->setWorld(nullptr);
}

void World::set_gravity(const Vector3& gravity) {
    simulation->dynamicsWorld.setGravity(toBullet(gravity));
}

Vector3 World::get_gravity() const {
    return fromBullet(simulation->dynamicsWorld.getGravity());
}

Proxy* World::createProxy(zProxyType type) const {
    return new Proxy(type);
}

PlatformProxy* World::createPlatformProxy(zProxyType type) const {
    return new PlatformProxy(type);
}

CharacterProxy* World::createCharacterProxy() const {
    return new CharacterProxy;
}

btDiscreteDynamicsWorld& World::getDynamicsWorld() const {
    return simulation->dynamicsWorld;
}

void World::insertProxy(Proxy& proxy) {
    simulation->proxies.insert(&proxy);
}

// Clears the proxy out of the set, the contact pairs and `forced`. As none of them keeps it alive,
// a pointer left behind would dangle.
void World::eraseProxy(Proxy& proxy) {
    simulation->proxies.erase(&proxy);
    removePairsOf(proxy);
    if (std::exchange(proxy.isForced, false))
        forced.remove(&proxy, false);
}

void World::removePairsOf(const Proxy& proxy) {
    simulation->contacts.removePairsOf(proxy);
}

void World::addForcedProxy(Proxy& proxy) {
    // The flag keeps a proxy from being listed twice, without a search.
    if (!std::exchange(proxy.isForced, true))
        forced.add(&proxy);
}

// This may drop the last reference, so the caller must not count on the joint afterwards.
void World::releaseJoint(Joint& joint) {
    joints.remove(&joint);
}

void World::addMovedEntity(Entity& entity) {
    moved.add(&entity);
}

} // namespace Zorvik

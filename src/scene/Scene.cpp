/*
 * Runs the objects of one scene: their place in the partition, their animation and their physics.
 * An object is registered by add and released by remove, and update advances the animators,
 * ragdolls and IK solvers once a frame. The physics world is made when first needed; from then on
 * animation advances in onWorldStep by World::STEP, and before that by the length of the frame.
 * Since clear empties only the partition, the update passes drop animators and ragdolls whose
 * object has gone or changed scene.
 */
#include "scene/Scene.h"

#include "animation/Animator.h"
#include "animation/ik/IKSolver.h"
#include "core/Log.h"
#include "physics/Ragdoll.h"
#include "physics/World.h"
#include "render/Light.h"
#include "scene/Partition.h"
#include "sound/SoundContext.h"

namespace Zorvik {

namespace {

constexpr float SECONDS_PER_MS = 0.001f;

DirectionalLight* asDirectionalLight(Object& object) {
    return object.get_objectType() == OT_LIGHT ? dynamic_cast<DirectionalLight*>(&object) : nullptr;
}

/// False once the object is gone, or has entered another scene after a `clear`.
bool runsIn(const Scene& scene, const Object* object) {
    // An object in no scene still counts, so clearing the partition does not by itself stop its
    // animation.
    return object && (!object->get_scene() || object->get_scene() == &scene);
}

/// Also false once the animator has been replaced.
bool runsIn(const Scene& scene, const Animator& animator) {
    const Object* object = animator.getObject();
    return runsIn(scene, object) && object->get_animator() == &animator;
}

} // namespace

// A partition that already has a scene is not shared; like null, it is replaced by a new flat one.
Scene::Scene(Partition* partition) : partition(partition && !partition->getOwner() ? partition : new Partition) {
    this->partition->owner = this;
}

Scene::~Scene() {
    partition->owner = nullptr;
    partition->clear();
    if (world) {
        world->removeObserver(this, Observable::Notification::Both);
        world->detachScene();
    }
}

bool Scene::add(Object* object) {
    if (!object)
        return false;
    // This refuses an object of this very scene too, so nothing is registered twice.
    if (object->get_scene()) {
        logWarning("Object is already in a scene. Remove object from scene before adding it to another!");
        return false;
    }

    if (Proxy* proxy = object->get_proxy())
        get_world()->addProxy(proxy);
    if (DirectionalLight* light = asDirectionalLight(*object)) {
        // Directional lights stay out of the partition, so a spatial query of the scene does not
        // find them. The early return also skips the animator and ragdoll.
        directionalLights.add(light);
        return true;
    }
    partition->add(*object);
    addAnimator(object->get_animator());
    if (Ragdoll* ragdoll = object->get_ragdoll())
        addRagdoll(*ragdoll);
    return true;
}

void Scene::remove(Object* object) {
    if (!object)
        return;
    if (Scene* home = object->get_scene(); home && home != this) {
        home->remove(object);
        return;
    }

    animators.remove(object->get_animator());
    // Makes the world if there is none, which removeRagdoll relies on here, as it uses the member
    // without a test.
    World* physics = get_world();
    if (const Ragdoll* ragdoll = object->get_ragdoll())
        removeRagdoll(*ragdoll);
    if (DirectionalLight* light = asDirectionalLight(*object)) {
        directionalLights.remove(light);
    } else if (Partition* node = object->getPartition()) {
        physics->removeProxy(object->get_proxy());
        // Comes last, because the node may hold the last reference to the object.
        node->remove(*object);
    }
}

void Scene::clear() {
    partition->clear();
}

void Scene::update(float frameMs) {
    // A frame of 16 ms at a simulation speed of 0.5 advances the scene by 0.008 s.
    const float seconds = frameMs * (simulationSpeed * SECONDS_PER_MS);
    if (world) {
        const float fraction = world->update(seconds, stepped);
        applyAnimators(fraction);
        updateIKSolvers();
        updateRagdolls(fraction);
        return;
    }
    updateAnimators(seconds);
    applyAnimators(1.0f);
    updateIKSolvers();
    // With a world this signal is handed to its update instead. Ragdolls have no pass in this
    // branch, because adding one makes the world.
    stepped.fire(seconds);
}

World* Scene::get_world() {
    if (!world) {
        world = new World(this);
        world->addObserver(this, 1, &Scene::onWorldStep);
    }
    return world.get();
}

void Scene::onWorldStep(const void* /*observable*/, Observable::UpdateType /*change*/) {
    updateAnimators(World::STEP);
    ragdolls.forEach([](Ragdoll& ragdoll) { ragdoll.onWorldStep(); });
}

void Scene::addAnimator(Animator* animator) {
    animators.add(animator);
}

void Scene::addRagdoll(Ragdoll& ragdoll) {
    World* physics = get_world();
    for (uint32_t i = 0; i < ragdoll.getBoneCount(); ++i) {
        const RagBone* bone = ragdoll.getBone(i);
        physics->addProxy(bone->get_proxy());
        ikSolvers.add(bone->get_IKSolver());
    }
    ragdolls.add(&ragdoll);
}

void Scene::removeRagdoll(const Ragdoll& ragdoll) {
    for (uint32_t i = 0; i < ragdoll.getBoneCount(); ++i) {
        const RagBone* bone = ragdoll.getBone(i);
        world->removeProxy(bone->get_proxy());
        ikSolvers.remove(bone->get_IKSolver());
    }
    ragdolls.remove(&ragdoll);
}

// Entries are removed from inside forEach, so the list has to allow that while it is being walked.
// The same holds for updateRagdolls.
void Scene::updateAnimators(float dt) {
    animators.forEach([this, dt](Animator& animator) {
        if (runsIn(*this, animator))
            animator.update(dt);
        else
            animators.remove(&animator);
    });
}

void Scene::applyAnimators(float fraction) {
    animators.forEach([fraction](Animator& animator) { animator.apply(fraction); });
}

void Scene::updateIKSolvers() {
    ikSolvers.forEach([](IKSolver& solver) { solver.solve(); });
}

void Scene::updateRagdolls(float fraction) {
    ragdolls.forEach([this, fraction](Ragdoll& ragdoll) {
        if (runsIn(*this, ragdoll.getObject()))
            ragdoll.update(fraction);
        else
            ragdolls.remove(&ragdoll);
    });
}

void Scene::collect(PartitionQuery& query) const {
    partition->collect(query);
}

Partition& Scene::getPartition() const {
    return *partition;
}

void Scene::setSoundContext(SoundContext* context) {
    soundContext = context;
}

} // namespace Zorvik

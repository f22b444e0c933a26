#include "scene/Scene.h"

#include "core/Log.h"
#include "render/Light.h"
#include "scene/Partition.h"
#include "sound/SoundContext.h"

namespace Zorvik {

namespace {

constexpr float SECONDS_PER_MS = 0.001f;

DirectionalLight* asDirectionalLight(Object& object) {
    return object.get_objectType() == OT_LIGHT ? dynamic_cast<DirectionalLight*>(&object) : nullptr;
}

} // namespace

Scene::Scene(Partition* partition) : partition(partition && !partition->getOwner() ? partition : new Partition) {
    this->partition->owner = this;
}

Scene::~Scene() {
    partition->owner = nullptr;
    partition->clear();
}

bool Scene::add(Object* object) {
    if (!object)
        return false;
    if (object->get_scene()) {
        logWarning("Object is already in a scene. Remove object from scene before adding it to another!");
        return false;
    }

    if (DirectionalLight* light = asDirectionalLight(*object)) {
        directionalLights.add(light);
        return true;
    }
    partition->add(*object);
    return true;
}

void Scene::remove(Object* object) {
    if (!object)
        return;
    if (Scene* home = object->get_scene(); home && home != this) {
        home->remove(object);
        return;
    }

    if (DirectionalLight* light = asDirectionalLight(*object))
        directionalLights.remove(light);
    else if (Partition* node = object->getPartition())
        node->remove(*object);
}

void Scene::clear() {
    partition->clear();
}

void Scene::update(float frameMs) {
    const float seconds = frameMs * (simulationSpeed * SECONDS_PER_MS);
    stepped.fire(seconds);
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

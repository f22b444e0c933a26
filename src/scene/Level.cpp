/*
 * Loads level files through a loader chosen by file extension, and keeps shared references to what
 * the loader adds in maps keyed by name. Each add method stores the entry first and then, for all
 * but locators, hands the object to the scene. A lookup by name is turned into one by index, so
 * both answer a miss in the same way.
 */
#include "scene/Level.h"

#include "core/Log.h"
#include "core/Path.h"
#include "loaders/fbx/FBXLevelLoader.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "scene/Locator.h"
#include "scene/Scene.h"
#include "scene/resources/ResourcePool.h"

namespace Zorvik {
namespace {

// An unknown name and an index out of range end in the same null: with 3 entries, index 3 is
// already a miss.
template <class T>
T* entryAt(const Map<String, SharedPtr<T>>& map, uint32_t index) {
    return index < map.count() ? map.valueAt(index).get() : nullptr;
}

} // namespace

Level::Level(Scene* scene, ResourcePool* pool) : scene(scene), pool(pool) {
    // The loader holds a plain reference to this level, so it must not be used once the level is
    // gone.
    loaders.insert("fbx", makeShared<FBXLevelLoader>(*this));
}

Level::~Level() = default;

bool Level::Load(const String& fileName) {
    // Set before any check, so after a failed load the name is that of the file that failed.
    name = fileName;
    if (!scene)
        return logIssue(true, "Level::Load: The level has no scene to load into.");

    const String extension = getFileExtension(fileName);
    if (extension.isEmpty())
        return logIssue(true, "Level::Load: filename has no extension. Unable to determine filetype");

    const SharedPtr<LevelLoader>* loader = loaders.get(extension);
    if (!loader)
        return logIssue(true, "Level::Load: No loader found for specified level filetype.");
    if (!(*loader)->load(fileName))
        return logIssue(true, "Level::Load: Failed to load level " + name);
    return true;
}

void Level::addCamera(const String& key, const SharedPtr<Camera>& camera) {
    cameras[key] = camera;
    addToScene(camera.get());
}

void Level::addLight(const String& key, const SharedPtr<Light>& light) {
    lights[key] = light;
    addToScene(light.get());
}

// The map is chosen once, by whether the object has a proxy at this moment, so a loader must set
// the proxy before it calls this.
void Level::addObject(const String& key, const SharedPtr<Object>& object) {
    (object->get_proxy() ? proxiedObjects : objects)[key] = object;
    addToScene(object.get());
}

void Level::addLocator(const String& key, const SharedPtr<Locator>& locator) {
    locators[key] = locator;
}

void Level::addToScene(Object* object) {
    if (scene)
        scene->add(object);
}

Camera* Level::getCamera(const String& key) const {
    return getCamera(cameras.find(key));
}

Camera* Level::getCamera(uint32_t index) const {
    return entryAt(cameras, index);
}

Light* Level::getLight(const String& key) const {
    return getLight(lights.find(key));
}

Light* Level::getLight(uint32_t index) const {
    return entryAt(lights, index);
}

Object* Level::getObject(const String& key) const {
    return getObject(objects.find(key));
}

Object* Level::getObject(uint32_t index) const {
    return entryAt(objects, index);
}

Locator* Level::getLocator(const String& key) const {
    return getLocator(locators.find(key));
}

Locator* Level::getLocator(uint32_t index) const {
    return entryAt(locators, index);
}

} // namespace Zorvik

#pragma once

#include "core/Map.h"
#include "core/SharedPtr.h"
#include "core/String.h"

#include <cstdint>

namespace Zorvik {

class Camera;
class Level;
class Light;
class Locator;
class Object;
class ResourcePool;
class Scene;

/// Reads the level files of one format into the level that owns it.
class LevelLoader : public zRefBase {
public:
    explicit LevelLoader(Level& level) : level(level) {}

    virtual bool load(const String& fileName) = 0;

protected:
    Level& level;
};

/// What level files brought into a scene. The level keeps all of it alive, and finds it by its exact name.
class Level : public zRefBase {
public:
    /// Without a pool, the textures and materials that a level file refers to are not loaded.
    explicit Level(Scene* scene, ResourcePool* pool = nullptr);
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;
    ~Level() override;

    /// Adds the file's content to what the level and the scene hold already. A load that fails part-way is not undone.
    bool Load(const String& fileName);

    /// The file name that `Load` was given last.
    [[nodiscard]] const String& getName() const { return name; }
    [[nodiscard]] ResourcePool* getPool() const { return pool.get(); }

    // For loaders. All but locators also go into the scene, and stay there when a later one takes their name.
    void addCamera(const String& key, const SharedPtr<Camera>& camera);
    void addLight(const String& key, const SharedPtr<Light>& light);
    void addObject(const String& key, const SharedPtr<Object>& object);
    void addLocator(const String& key, const SharedPtr<Locator>& locator);

    // An unknown name or index gives null. Indices go by name, except that the name added last comes last.
    [[nodiscard]] uint32_t getCameraCount() const { return cameras.count(); }
    [[nodiscard]] Camera* getCamera(const String& key) const;
    [[nodiscard]] Camera* getCamera(uint32_t index) const;

    [[nodiscard]] uint32_t getLightCount() const { return lights.count(); }
    [[nodiscard]] Light* getLight(const String& key) const;
    [[nodiscard]] Light* getLight(uint32_t index) const;

    // Objects that came with a physics proxy are neither counted nor found, and scripts rely on those indices.
    [[nodiscard]] uint32_t getObjectCount() const { return objects.count(); }
    [[nodiscard]] Object* getObject(const String& key) const;
    [[nodiscard]] Object* getObject(uint32_t index) const;

    [[nodiscard]] uint32_t getLocatorCount() const { return locators.count(); }
    [[nodiscard]] Locator* getLocator(const String& key) const;
    [[nodiscard]] Locator* getLocator(uint32_t index) const;

private:
    void addToScene(Object* object);

    String name;
    Map<String, SharedPtr<Camera>> cameras;
    Map<String, SharedPtr<Light>> lights;
    Map<String, SharedPtr<Object>> objects;
    Map<String, SharedPtr<Locator>> locators;
    Map<String, SharedPtr<Object>> proxiedObjects; ///< Only kept alive.
    SharedPtr<Scene> scene;
    SharedPtr<ResourcePool> pool;
    FoldCaseMap<SharedPtr<LevelLoader>> loaders;
};

} // namespace Zorvik

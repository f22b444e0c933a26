#pragma once

#include "core/Map.h"
#include "core/Resource.h"
#include "core/SharedPtr.h"
#include "core/String.h"

namespace Zorvik {

class Animation;
class BitmapFont;
class Blueprint;
class Material;
class Model;
class ResourceLoader;
class Sound;
class Texture;

/// Turns file names into resources. Names ignore letter case, and are relative to the working directory.
///
/// The cache keeps nothing alive: a resource is shared for as long as somebody holds it. Materials and models are not
/// shared but built anew for each request, over the same meshes and textures. A pool takes no lock.
///
/// While a file loads, the files that it refers to and that fail to load are not tried again until it is done.
class ResourcePool : public zRefBase, public zObserver {
public:
    ResourcePool();
    ResourcePool(const ResourcePool&) = delete;
    ResourcePool& operator=(const ResourcePool&) = delete;
    ~ResourcePool() override;

    /// From the cache, or else from the loader for the name's extension. Empty on failure.
    [[nodiscard]] SharedPtr<Resource> get(const String& name);

    // A resource of another type is an error, and gives an empty handle.
    [[nodiscard]] SharedPtr<Animation> getAnimation(const String& name);
    [[nodiscard]] SharedPtr<BitmapFont> getBitmapFont(const String& name);
    [[nodiscard]] SharedPtr<Material> getMaterial(const String& name);
    [[nodiscard]] SharedPtr<Model> getModel(const String& name);
    [[nodiscard]] SharedPtr<Sound> getSound(const String& name);
    /// Loads only images: a file of another kind, such as a model, is an error without being read.
    [[nodiscard]] SharedPtr<Texture> getTexture(const String& name);

    /// Whether the cache has an entry of this name. Unlike `get` it takes backslashes as they are, so they match
    /// nothing that was loaded.
    [[nodiscard]] bool hasResource(const String& name) const { return cache.contains(name); }

    /// Caches a resource that the caller holds, under its own name. False if the name is taken.
    /// A material or a model is recorded as it is now; the caller's object stays the caller's.
    bool addResource(Resource* resource);

    /// The loader for the name's extension. Logs an error when there is none.
    [[nodiscard]] ResourceLoader* findLoader(const String& name) const;

private:
    /// Either of the two.
    struct Entry {
        WeakPtr<Resource> shared;
        SharedPtr<Blueprint> blueprint;
    };

    template <class Loader, class... Args>
    void addLoader(const char* extension, Args... args);
    template <class T>
    SharedPtr<T> getAs(const String& name, ResourceType type, const char* complaint, bool onlyImages = false);
    SharedPtr<Resource> get(const String& name, const char* complaintOfOtherLoaders);

    SharedPtr<Resource> getCached(const String& key);
    void rememberFailure(const String& key);
    SharedPtr<Resource> loadFile(ResourceLoader& loader, const String& key);
    void dropEntry(const String& key);
    void onResourceDestroyed(const void* observable);

    FoldCaseMap<Entry> cache;
    FoldCaseMap<SharedPtr<ResourceLoader>> loaders;
    Array<const ResourceLoader*> runningLoaders;
    /// The files that failed while `runningLoaders` had any.
    FoldCaseMap<bool> failedWhileLoading;
};

} // namespace Zorvik

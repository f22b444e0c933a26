#include "scene/resources/ResourcePool.h"

#include "animation/Animation.h"
#include "core/Log.h"
#include "core/Path.h"
#include "loaders/3ds/A3DSLoader.h"
#include "loaders/OBJLoader.h"
#include "loaders/fbx/FBXLoader.h"
#include "loaders/md5/MD5Loader.h"
#include "render/Model.h"
#include "scene/resources/BitmapFont.h"
#include "scene/resources/Blueprint.h"
#include "scene/resources/FNTLoader.h"
#include "scene/resources/FreeImageLoader.h"
#include "scene/resources/ZMATLoader.h"
#include "sound/OGGLoader.h"
#include "sound/Sound.h"
#include "sound/WAVLoader.h"

#include <fstream>

namespace Zorvik {
namespace {

constexpr Observable::Priority CACHE_PRIORITY = 1;

} // namespace

ResourcePool::ResourcePool() {
    addLoader<FreeImageLoader>("png", ImageFormat::PNG);
    addLoader<FreeImageLoader>("jpg", ImageFormat::JPEG);
    addLoader<FreeImageLoader>("jpeg", ImageFormat::JPEG);
    addLoader<FreeImageLoader>("tga", ImageFormat::TARGA);
    addLoader<FNTLoader>("fnt");
    addLoader<ZMATLoader>("zmat");
    addLoader<A3DSLoader>("3ds");
    addLoader<MD5Loader>("md5");
    addLoader<OBJLoader>("obj");
    addLoader<FBXLoader>("fbx");
    addLoader<FBXLoader>("dae");
    addLoader<FBXLoader>("dxf");
    addLoader<WAVLoader>("wav");
    addLoader<OGGLoader>("ogg");
}

ResourcePool::~ResourcePool() {
    for (const auto& [name, entry] : cache)
        if (Resource* resource = entry.shared.get())
            resource->removeObserver(this, Observable::Notification::Destruction);
}

template <class Loader, class... Args>
void ResourcePool::addLoader(const char* extension, Args... args) {
    loaders.insert(extension, makeShared<Loader>(this, args...));
}

SharedPtr<Resource> ResourcePool::get(const String& name) {
    return get(name, nullptr);
}

/// With a complaint, only an image loader may be asked.
SharedPtr<Resource> ResourcePool::get(const String& name, const char* complaintOfOtherLoaders) {
    const String key = toForwardSlashes(name);
    if (SharedPtr<Resource> cached = getCached(key))
        return cached;
    // Any number of a file's materials may name one texture, and each failure may have taken long.
    if (failedWhileLoading.contains(key))
        return nullptr;
    ResourceLoader* loader = findLoader(name);
    if (loader && complaintOfOtherLoaders && !dynamic_cast<const ImageLoader*>(loader)) {
        logError(concat("ResourcePool:", name, complaintOfOtherLoaders));
        loader = nullptr;
    }
    SharedPtr<Resource> resource = loader ? loadFile(*loader, key) : nullptr;
    if (!resource)
        rememberFailure(key);
    return resource;
}

template <class T>
SharedPtr<T> ResourcePool::getAs(const String& name, ResourceType type, const char* complaint, bool onlyImages) {
    const SharedPtr<Resource> resource = get(name, onlyImages ? complaint : nullptr);
    if (resource && resource->getResourceType() != type) {
        logError(concat("ResourcePool:", name, complaint));
        return nullptr;
    }
    return staticCast<T>(resource);
}

SharedPtr<Animation> ResourcePool::getAnimation(const String& name) {
    return getAs<Animation>(name, ResourceType::ModelAnimation, ": Requested resource is not an animation");
}

SharedPtr<BitmapFont> ResourcePool::getBitmapFont(const String& name) {
    return getAs<BitmapFont>(name, ResourceType::BitmapFont, ": Requested resource is not a bitmap font");
}

SharedPtr<Material> ResourcePool::getMaterial(const String& name) {
    return getAs<Material>(name, ResourceType::Material, ": Requested resource is not a Material");
}

SharedPtr<Model> ResourcePool::getModel(const String& name) {
    return getAs<Model>(name, ResourceType::Model, ": Requested resource is not a Model");
}

SharedPtr<Texture> ResourcePool::getTexture(const String& name) {
    // A model that a material names would be loaded only to be refused, and may take long.
    return getAs<Texture>(name, ResourceType::Texture, ": Requested resource is not a texture", true);
}

SharedPtr<Sound> ResourcePool::getSound(const String& name) {
    return getAs<Sound>(name, ResourceType::Sound, ": Requested resource is not a sound");
}

bool ResourcePool::addResource(Resource* resource) {
    // A blueprint that can no longer be built doesn't hold its name: this is the file being loaded again.
    if (!resource || getCached(resource->getName()))
        return false;

    Entry entry{.shared = nullptr, .blueprint = Blueprint::of(*resource)};
    if (!entry.blueprint) {
        entry.shared = resource;
        resource->addDestructionObserver(this, CACHE_PRIORITY, &ResourcePool::onResourceDestroyed);
    }
    cache.insert(resource->getName(), std::move(entry));
    return true;
}

ResourceLoader* ResourcePool::findLoader(const String& name) const {
    const String extension = getFileExtension(name);
    if (extension.isEmpty()) {
        logError(concat("ResourcePool: Unable to determine resource type by ID. No extension found. Resource: ", name,
                        "\n"));
        return nullptr;
    }
    const SharedPtr<ResourceLoader>* loader = loaders.get(extension);
    if (!loader) {
        logError(concat("ResourcePool: No Resource loader found for file extension: ", extension, " Resource: ", name,
                        "\n"));
        return nullptr;
    }
    return loader->get();
}

SharedPtr<Resource> ResourcePool::getCached(const String& key) {
    const Entry* entry = cache.get(key);
    if (!entry)
        return nullptr;
    SharedPtr<Resource> resource = entry->blueprint ? entry->blueprint->build() : entry->shared.lock();
    if (!resource)
        dropEntry(key);
    return resource;
}

SharedPtr<Resource> ResourcePool::loadFile(ResourceLoader& loader, const String& key) {
    // No format refers to files of its own kind, so this is a file that names itself, directly or through others.
    if (runningLoaders.contains(&loader)) {
        logError("ResourcePool: a file can't refer to a file of its own type: " + key);
        return nullptr;
    }
    std::ifstream stream = openAsset(key);
    if (!stream) {
        logError("ResourcePool: couldn't open file:" + key);
        return nullptr;
    }
    runningLoaders.add(&loader);
    SharedPtr<Resource> resource = loader.load(stream, key);
    runningLoaders.remove(&loader);
    if (runningLoaders.isEmpty())
        failedWhileLoading.clear();
    return resource;
}

void ResourcePool::rememberFailure(const String& key) {
    if (!runningLoaders.isEmpty())
        failedWhileLoading.insert(key, true);
}

void ResourcePool::dropEntry(const String& key) {
    // Removing from a sorted map keeps it sorted, and so keeps look-ups fast.
    cache.sort();
    cache.remove(key);
}

void ResourcePool::onResourceDestroyed(const void* observable) {
    const auto* resource = static_cast<const Resource*>(static_cast<const Observable*>(observable));
    if (const Entry* entry = cache.get(resource->getName()); entry && entry->shared == resource)
        dropEntry(resource->getName());
}

} // namespace Zorvik

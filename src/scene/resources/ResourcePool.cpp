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
#include "scene/resources/LoadCharge.h"
#include "scene/resources/ZMATLoader.h"
#include "sound/OGGLoader.h"
#include "sound/Sound.h"
#include "sound/WAVLoader.h"

#include "render/Texture.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <optional>
#include <tuple>

namespace Zorvik {
namespace {

/// The bytes of the file that `stream` reads, which it leaves at its start.
uint64_t sizeOf(std::istream& stream) {
    stream.seekg(0, std::ios::end);
    const std::streamoff size = stream.tellg();
    stream.seekg(0);
    return size > 0 ? uint64_t(size) : 0;
}

constexpr Observable::Priority CACHE_PRIORITY = 1;

/// What a file of `fileBytes` pays for the texture that it holds.
int64_t creditOf(uint64_t fileBytes) {
    return int64_t(std::min(fileBytes, MAX_IMAGE_BYTES) * ResourcePool::TEXTURE_BYTES_PER_FILE_BYTE);
}

constexpr const char* TEXTURE_BYTES_REASON =
    "the textures of one load may hold two of the largest images and 64 times their files";
constexpr const char* DECODING_REASON = "the images of one load may take no longer than a few seconds to decode";

/// Forward slashes, without components that are empty or `.` (but for a leading slash), in lower case.
std::string plainKeyOf(const String& name) {
    const std::string_view path = name.view();
    std::string key;
    key.reserve(path.size());
    if (!path.empty() && (path.front() == '/' || path.front() == '\\'))
        key += '/';
    for (size_t start = 0; start < path.size();) {
        const size_t end = std::min(path.find_first_of("/\\", start), path.size());
        if (const std::string_view component = path.substr(start, end - start);
            !component.empty() && component != ".") {
            if (!key.empty() && key.back() != '/')
                key += '/';
            for (const char c : component)
                key += char(std::tolower(static_cast<unsigned char>(c)));
        }
        start = end + 1;
    }
    return key;
}

} // namespace

ResourcePool::ChargedLoad::ChargedLoad(ResourcePool* pool, LoadCharge& charge) : pool(pool) {
    if (pool)
        pool->charges.push_back(&charge);
}

ResourcePool::ChargedLoad::~ChargedLoad() {
    if (pool)
        pool->charges.pop_back();
}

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
    const std::string spelling(toForwardSlashes(name).view());
    if (const std::string* known = keyOfSpelling(spelling))
        if (SharedPtr<Resource> cached = getCached(std::string(*known)))
            return cached;
    // Finding the file of a name may read its directory, and a model may name tens of thousands.
    if (!mayRead(name))
        return nullptr;
    const std::string key = keyOf(name);
    if (SharedPtr<Resource> cached = getCached(key)) {
        rememberSpelling(spelling, key);
        return cached;
    }
    // Any number of a file's materials may name one texture, by any spelling, and each failure may have taken long.
    if (failedWhileLoading.contains(key))
        return nullptr;
    ResourceLoader* loader = findLoader(name);
    if (loader && complaintOfOtherLoaders && !dynamic_cast<const ImageLoader*>(loader)) {
        logError(concat("ResourcePool:", name, complaintOfOtherLoaders));
        loader = nullptr;
    }
    SharedPtr<Resource> resource = loader ? loadFile(*loader, toForwardSlashes(name), key) : nullptr;
    if (!resource)
        rememberFailure(key);
    else
        rememberSpelling(spelling, key);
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

bool ResourcePool::hasResource(const String& name) const {
    if (name.view().find('\\') != std::string_view::npos)
        return false;
    return keyOfSpelling(std::string(name.view())) || cache.contains(keyOf(name));
}

bool ResourcePool::addResource(Resource* resource) {
    if (!resource)
        return false;
    const std::string key = keyOfAdded(resource->getName());
    // A blueprint that can no longer be built doesn't hold its name: this is the file being loaded again.
    if (getCached(key))
        return false;

    Entry entry{.shared = nullptr, .blueprint = Blueprint::of(*resource), .spellings = {}};
    if (!entry.blueprint) {
        entry.shared = resource;
        resource->addDestructionObserver(this, CACHE_PRIORITY, &ResourcePool::onResourceDestroyed);
        keysOfShared.insert_or_assign(resource, key);
    }
    if (const auto old = cache.find(key); old != cache.end())
        forgetSpellings(old->second);
    cache.insert_or_assign(key, std::move(entry));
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

std::string ResourcePool::keyOf(const String& name) {
    const String path = resolveAssetPath(name);
    if (path.isEmpty())
        return plainKeyOf(name);
    // A file that can't be named as a whole is known by the spelling that found it.
    char real[PATH_MAX];
    return realpath(path.c_str(), real) ? std::string(real) : plainKeyOf(path);
}

std::string ResourcePool::keyOfAdded(const String& name) const {
    if (running.empty())
        return keyOf(name);
    // Whatever else a loader adds, such as the meshes of a model, is no file; resolving each name would be slow.
    const std::string nameKey = plainKeyOf(name);
    const auto load = std::find_if(running.rbegin(), running.rend(),
                                   [&](const RunningLoad& running) { return running.nameKey == nameKey; });
    return load != running.rend() ? load->fileKey : nameKey;
}

SharedPtr<Resource> ResourcePool::getCached(const std::string& key) {
    const auto entry = cache.find(key);
    if (entry == cache.end())
        return nullptr;
    SharedPtr<Resource> resource =
        entry->second.blueprint ? entry->second.blueprint->build() : entry->second.shared.lock();
    if (!resource)
        dropEntry(key);
    return resource;
}

const std::string* ResourcePool::keyOfSpelling(const std::string& spelling) const {
    const auto known = keysOfSpellings.find(spelling);
    return known != keysOfSpellings.end() ? &known->second : nullptr;
}

void ResourcePool::rememberSpelling(const std::string& spelling, const std::string& key) {
    const auto entry = cache.find(key);
    if (entry == cache.end() || !keysOfSpellings.try_emplace(spelling, key).second)
        return;
    entry->second.spellings.push_back(spelling);
}

void ResourcePool::forgetSpellings(const Entry& entry) {
    for (const std::string& spelling : entry.spellings)
        keysOfSpellings.erase(spelling);
}

bool ResourcePool::mayRead(const String& name) {
    if (running.empty() || std::chrono::steady_clock::now() - loadStart < LOAD_TIME_LIMIT)
        return true;
    if (!lateLoadLogged)
        logError(concat("ResourcePool: Loading ", running.front().nameKey, " takes longer than ",
                        int32_t(LOAD_TIME_LIMIT.count()), " s; no further file is read for it, from ", name, " on"));
    lateLoadLogged = true;
    return false;
}

SharedPtr<Resource> ResourcePool::loadFile(ResourceLoader& loader, const String& name, const std::string& fileKey) {
    // No format refers to files of its own kind, so this is a file that names itself, directly or through others.
    if (std::any_of(running.begin(), running.end(), [&](const RunningLoad& load) { return load.loader == &loader; })) {
        logError("ResourcePool: a file can't refer to a file of its own type: " + name);
        return nullptr;
    }
    // The names of all the files that a load reads are looked for in one reading of each directory.
    std::optional<DirectoryListings> listings;
    if (running.empty())
        listings.emplace("ResourcePool: " + name);
    AssetStream stream(name);
    if (!stream) {
        logError("ResourcePool: couldn't open file:" + name);
        return nullptr;
    }
    if (running.empty()) {
        loadStart = std::chrono::steady_clock::now();
        decodeAllowance = {};
        lateLoadLogged = false;
        loadName = name;
        textureBytesLeft = int64_t{MAX_LOAD_TEXTURE_BYTES};
        texturesLeftOut = 0;
    }
    const uint64_t fileBytes = running.empty() ? 0 : sizeOf(stream);
    running.push_back({&loader, plainKeyOf(name), fileKey});
    SharedPtr<Resource> resource = loader.load(stream, name);
    running.pop_back();
    if (resource && !chargeForLoad(*resource, fileBytes))
        resource = nullptr;
    if (running.empty())
        failedWhileLoading.clear();
    return resource;
}

/// What a texture holds is charged to the load that it was read for. One asked for by itself costs nothing more than
/// an image may.
bool ResourcePool::chargeForLoad(const Resource& resource, uint64_t fileBytes) {
    if (resource.getResourceType() != ResourceType::Texture || texturesPaid)
        return true;
    const FreeImageBitmap* bitmap = static_cast<const Texture&>(resource).getBitmap();
    if (!bitmap)
        return true;
    const uint64_t bytes = uint64_t{bitmap->getPitch()} * bitmap->getHeight();
    if (!charges.empty())
        return charges.back()->charge(bytes);
    if (running.empty())
        return true;
    // An image that really holds what it shows pays for itself.
    textureBytesLeft += creditOf(fileBytes);
    if (int64_t(bytes) <= textureBytesLeft) {
        textureBytesLeft -= int64_t(bytes);
        return true;
    }
    logLeftOut(resource.getName(), TEXTURE_BYTES_REASON);
    return false;
}

void ResourcePool::logLeftOut(const String& name, const char* reason) {
    ++texturesLeftOut;
    if (texturesLeftOut <= MAX_NAMED_LEFT_OUT)
        logWarning(concat("ResourcePool: ", loadName, ": the texture ", name, " is left out, since ", reason));
    else if (texturesLeftOut == MAX_NAMED_LEFT_OUT + 1)
        logWarning(concat("ResourcePool: ", loadName, ": more textures are left out, for the same reasons"));
}

/// A file that `getTextures` may read for one set, whichever of the set's names name it.
struct ResourcePool::WantedTexture {
    String name;
    std::string key;
    ResourceLoader* loader;
    /// None for a file that can't be opened or whose header doesn't read, which is read only to say why.
    std::optional<ImageCost> cost;
    int64_t beyondCredit = 0;
    const char* leftOutBecause = nullptr;
};

std::vector<SharedPtr<Texture>> ResourcePool::getTextures(const std::vector<String>& names) {
    std::vector<SharedPtr<Texture>> textures(names.size());
    if (running.empty() || !charges.empty()) {
        for (size_t i = 0; i < names.size(); ++i)
            textures[i] = getTexture(names[i]);
        return textures;
    }
    std::vector<size_t> wantedOf(names.size(), ASKED_ALONE);
    std::vector<WantedTexture> wanted = findWantedTextures(names, wantedOf);
    chooseTextures(wanted);

    std::vector<SharedPtr<Texture>> read(wanted.size());
    for (size_t i = 0; i < wanted.size(); ++i)
        read[i] = readChosen(wanted[i]);
    for (size_t i = 0; i < names.size(); ++i) {
        if (wantedOf[i] == ASKED_ALONE)
            textures[i] = getTexture(names[i]);
        else if ((textures[i] = read[wantedOf[i]]))
            rememberSpelling(std::string(toForwardSlashes(names[i]).view()), wanted[wantedOf[i]].key);
    }
    return textures;
}

std::vector<ResourcePool::WantedTexture> ResourcePool::findWantedTextures(const std::vector<String>& names,
                                                                          std::vector<size_t>& wantedOf) {
    std::vector<WantedTexture> wanted;
    std::unordered_map<std::string, size_t> wantedByKey;
    for (size_t i = 0; i < names.size(); ++i) {
        // What can't be decided here, such as a name of another kind of file or one that is held already, is left to
        // `getTexture`, with its complaints.
        const SharedPtr<ResourceLoader>* loader = loaders.get(getFileExtension(names[i]));
        if (!loader || !dynamic_cast<ImageLoader*>(loader->get()) || !mayRead(names[i]))
            continue;
        std::string key = keyOf(names[i]);
        if (const auto known = wantedByKey.find(key); known != wantedByKey.end()) {
            wantedOf[i] = known->second;
            continue;
        }
        if (failedWhileLoading.contains(key) || getCached(key))
            continue;
        WantedTexture file{toForwardSlashes(names[i]), std::move(key), loader->get(), std::nullopt};
        // One that can't be opened is read all the same, so that it is told as any other file that is missing.
        if (AssetStream stream(file.name); stream) {
            file.cost = static_cast<ImageLoader*>(file.loader)->foretell(stream);
            if (file.cost)
                file.beyondCredit = int64_t(file.cost->bytes) - creditOf(sizeOf(stream));
        }
        wantedOf[i] = wanted.size();
        wantedByKey.emplace(file.key, wanted.size());
        wanted.push_back(std::move(file));
    }
    return wanted;
}

/// Those that hold least beyond what their files pay for come first, and alike ones by their keys, so that the order
/// of the names never matters; one that doesn't fit in what is left is left out, and those after it are still tried.
void ResourcePool::chooseTextures(std::vector<WantedTexture>& wanted) {
    std::vector<WantedTexture*> byCost;
    for (WantedTexture& file : wanted)
        if (file.cost)
            byCost.push_back(&file);
    std::ranges::sort(byCost, [](const WantedTexture* a, const WantedTexture* b) {
        return std::tie(a->beyondCredit, a->key) < std::tie(b->beyondCredit, b->key);
    });
    // The images take what they visit from the allowance as they are decoded.
    uint64_t workLeft = decodeAllowance.samplesLeft;
    for (WantedTexture* file : byCost) {
        if (file->beyondCredit > textureBytesLeft) {
            file->leftOutBecause = TEXTURE_BYTES_REASON;
        } else if (file->cost->work > workLeft) {
            file->leftOutBecause = DECODING_REASON;
        } else {
            textureBytesLeft -= file->beyondCredit;
            workLeft -= file->cost->work;
        }
    }
}

SharedPtr<Texture> ResourcePool::readChosen(const WantedTexture& file) {
    if (file.leftOutBecause) {
        logLeftOut(file.name, file.leftOutBecause);
        rememberFailure(file.key);
        return nullptr;
    }
    // What a header didn't foretell is charged when it is decoded, if it ever is.
    texturesPaid = file.cost.has_value();
    SharedPtr<Resource> resource = mayRead(file.name) ? loadFile(*file.loader, file.name, file.key) : nullptr;
    texturesPaid = false;
    if (!resource)
        rememberFailure(file.key);
    return staticCast<Texture>(resource);
}

void ResourcePool::rememberFailure(const std::string& key) {
    if (!running.empty())
        failedWhileLoading.insert(key);
}

void ResourcePool::dropEntry(const std::string& key) {
    const auto entry = cache.find(key);
    if (entry == cache.end())
        return;
    if (const Resource* resource = entry->second.shared.get())
        keysOfShared.erase(resource);
    forgetSpellings(entry->second);
    cache.erase(entry);
}

void ResourcePool::onResourceDestroyed(const void* observable) {
    const auto* resource = static_cast<const Resource*>(static_cast<const Observable*>(observable));
    const auto key = keysOfShared.find(resource);
    if (key == keysOfShared.end())
        return;
    const std::string cacheKey = std::move(key->second);
    keysOfShared.erase(key);
    if (const auto entry = cache.find(cacheKey); entry != cache.end() && entry->second.shared == resource) {
        forgetSpellings(entry->second);
        cache.erase(entry);
    }
}

} // namespace Zorvik

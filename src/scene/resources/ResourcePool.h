#pragma once

#include "core/Map.h"
#include "core/Resource.h"
#include "core/SharedPtr.h"
#include "core/String.h"
#include "scene/resources/ImageBudget.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Zorvik {

class Animation;
class BitmapFont;
class Blueprint;
class LoadCharge;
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
/// The cache is keyed by the file that a name resolves to (see `resolveAssetPath`), as the system names it with every
/// link, `.`, `..` and doubled slash resolved, so each spelling of a file finds what another spelling loaded. A name
/// that is no file, such as that of a model's mesh, is its own key, with `./` and doubled slashes dropped and its
/// letter case ignored.
///
/// A load is the time from a request that reads a file until that file is done, with everything that the file refers
/// to. While one runs, the files that it refers to and that fail to load are not tried again until it is done; the
/// images that it reads share one `DecodeAllowance`; the directories of its names are read once, within one bound (see
/// `DirectoryListings`); and once it has run for `LOAD_TIME_LIMIT`, no further name is looked up for it.
class ResourcePool : public zRefBase, public zObserver {
public:
    /// The longest that a load may read the files that it refers to.
    static constexpr std::chrono::seconds LOAD_TIME_LIMIT{10};

    /// What the textures that one load reads, such as those that a model's materials name, may hold in all, unless a
    /// `ChargedLoad` charges them elsewhere: two of the largest images, so that any one of them and a set of flat masks
    /// load, and `TEXTURE_BYTES_PER_FILE_BYTE` times the bytes of their files, so that images that hold what they show
    /// pay for themselves while small files can't claim many of the largest. Those past it are left out, each with a
    /// warning that names it.
    static constexpr uint64_t MAX_LOAD_TEXTURE_BYTES = 2 * MAX_IMAGE_BYTES;
    static constexpr uint64_t TEXTURE_BYTES_PER_FILE_BYTE = 64;
    /// A load that leaves out more textures than this names only these, and counts the rest.
    static constexpr size_t MAX_NAMED_LEFT_OUT = 32;

    /// For as long as it lives, what the pool reads for the running load is charged to `charge`, in place of any
    /// charge that an outer scope set, or of `MAX_LOAD_TEXTURE_BYTES`. A loader makes one on the stack for the whole of
    /// its load.
    class ChargedLoad {
    public:
        ChargedLoad(ResourcePool* pool, LoadCharge& charge);
        ChargedLoad(const ChargedLoad&) = delete;
        ChargedLoad& operator=(const ChargedLoad&) = delete;
        ~ChargedLoad();

    private:
        ResourcePool* pool;
    };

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

    /// The textures of one model or material, in the order of `names`, empty where a texture can't be had or is left
    /// out. Which ones a load keeps is decided over the whole set from the images' headers, before any is decoded, so
    /// the order of the names never matters: those that hold least beyond what their files pay for come first, until
    /// the load's allowances of bytes (`MAX_LOAD_TEXTURE_BYTES`) and of decoding (`DecodeAllowance`) are spent. A
    /// loader asks for all that it names here, and holds them while it asks for each by name again; a texture left out
    /// is then not read again. Outside a load, or in a `ChargedLoad`, each is simply `getTexture`.
    [[nodiscard]] std::vector<SharedPtr<Texture>> getTextures(const std::vector<String>& names);

    /// Whether the cache has an entry of this name. Unlike `get` it takes backslashes as they are, so they match
    /// nothing that was loaded.
    [[nodiscard]] bool hasResource(const String& name) const;

    /// Caches a resource that the caller holds, under its own name. False if the name is taken.
    /// A material or a model is recorded as it is now; the caller's object stays the caller's.
    bool addResource(Resource* resource);

    /// What the images of the running load may still decode; null while no load runs.
    [[nodiscard]] DecodeAllowance* getDecodeAllowance() { return running.empty() ? nullptr : &decodeAllowance; }

    /// The loader for the name's extension. Logs an error when there is none.
    [[nodiscard]] ResourceLoader* findLoader(const String& name) const;

private:
    /// Either of the two.
    struct Entry {
        WeakPtr<Resource> shared;
        SharedPtr<Blueprint> blueprint;
        std::vector<std::string> spellings; ///< The names in `keysOfSpellings` that found it.
    };

    template <class Loader, class... Args>
    void addLoader(const char* extension, Args... args);
    template <class T>
    SharedPtr<T> getAs(const String& name, ResourceType type, const char* complaint, bool onlyImages = false);
    SharedPtr<Resource> get(const String& name, const char* complaintOfOtherLoaders);

    /// A file being read, with what it refers to.
    struct RunningLoad {
        const ResourceLoader* loader;
        std::string nameKey; ///< Of the name that it was asked for by.
        std::string fileKey;
    };

    /// The key of the file that `name` resolves to, or of the name itself if it is no file.
    [[nodiscard]] static std::string keyOf(const String& name);
    /// The key of a resource that a loader adds: the file that it reads, for the resource of its own name.
    [[nodiscard]] std::string keyOfAdded(const String& name) const;

    SharedPtr<Resource> getCached(const std::string& key);
    /// The key that `spelling` found last, while its entry lasts; null if none.
    [[nodiscard]] const std::string* keyOfSpelling(const std::string& spelling) const;
    void rememberSpelling(const std::string& spelling, const std::string& key);
    void forgetSpellings(const Entry& entry);
    void rememberFailure(const std::string& key);
    [[nodiscard]] bool mayRead(const String& name);
    SharedPtr<Resource> loadFile(ResourceLoader& loader, const String& name, const std::string& fileKey);
    [[nodiscard]] bool chargeForLoad(const Resource& resource, uint64_t fileBytes);
    void logLeftOut(const String& name, const char* reason);

    /// The files that the names of a set may read, each once; `wantedOf` receives the index of each name's file, or
    /// `ASKED_ALONE` for a name that is left to `getTexture`.
    struct WantedTexture;
    static constexpr size_t ASKED_ALONE = SIZE_MAX;
    std::vector<WantedTexture> findWantedTextures(const std::vector<String>& names, std::vector<size_t>& wantedOf);
    void chooseTextures(std::vector<WantedTexture>& wanted);
    SharedPtr<Texture> readChosen(const WantedTexture& file);
    void dropEntry(const std::string& key);
    void onResourceDestroyed(const void* observable);

    // Hashed, since a model may add tens of thousands of meshes and drop them all at once.
    std::unordered_map<std::string, Entry> cache;
    std::unordered_map<const Resource*, std::string> keysOfShared;
    /// The key of each name, with forward slashes, that found an entry, for as long as the entry lasts: a script may
    /// ask for one texture thousands of times a frame, and resolving its name asks the file system each time.
    std::unordered_map<std::string, std::string> keysOfSpellings;
    FoldCaseMap<SharedPtr<ResourceLoader>> loaders;
    std::vector<RunningLoad> running;
    /// The files that failed while `running` had any.
    std::unordered_set<std::string> failedWhileLoading;
    std::vector<LoadCharge*> charges;
    DecodeAllowance decodeAllowance;
    /// Of the outermost running load, its name for the log and what its textures may still hold.
    String loadName;
    /// Signed, as the textures of a set are weighed by what they hold beyond what their files pay for.
    int64_t textureBytesLeft = 0;
    size_t texturesLeftOut = 0;
    /// While `getTextures` reads the textures that it has charged already.
    bool texturesPaid = false;
    std::chrono::steady_clock::time_point loadStart;
    bool lateLoadLogged = false;
};

} // namespace Zorvik

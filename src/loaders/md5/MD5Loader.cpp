#include "loaders/md5/MD5Loader.h"

#include "core/BinaryReader.h"
#include "core/Log.h"
#include "core/Path.h"
#include "loaders/fbx/LoadBudget.h"
#include "loaders/md5/MD5AnimCR.h"
#include "loaders/md5/MD5ModelCR.h"
#include "render/Model.h"

#include <filesystem>
#include <map>
#include <string>

namespace Zorvik {
namespace {

/// Reads the ".md5" file, and then the files that it names.
class MD5MainCR : public MD5StreamReader {
public:
    using MD5StreamReader::MD5StreamReader;

    bool read() {
        if (!parse("MD5MainCR: failed to parse .md5 file"))
            return false;
        if (!readFile<MD5ModelCR>(meshFile, pathOf(materialLibrary), "MD5MainCR: couldn't open .md5mesh file:"))
            return false;
        return std::ranges::all_of(animationFiles, [this](const String& file) {
            const String name = file.view().substr(0, file.findLast('.'));
            // Finding the file of a spelling may look through its directory, and a model may name thousands.
            if (const LoadBudget* load = LoadBudget::current())
                load->checkTime();
            // One file named by several spellings is read once, and its animation shown by each name.
            const std::string identity = identityOf(pathOf(file));
            if (const auto known = animationsRead.find(identity); known != animationsRead.end()) {
                if (const SharedPtr<Animation>* animation = target.animations.get(known->second))
                    target.animations.insert(name, *animation);
                return true;
            }
            if (!readFile<MD5AnimCR>(file, name, "MD5MainCR: couldn't open .md5anim file:"))
                return false;
            if (!identity.empty())
                animationsRead.emplace(identity, name);
            return true;
        });
    }

private:
    Step processToken(std::string_view token) override {
        if (token == "anim")
            animationFiles.emplace(nextToken());
        else if (token == "mesh")
            meshFile = nextToken();
        else if (token == "mtllib")
            materialLibrary = nextToken();
        else
            return token.starts_with('a') || token.starts_with('m') ? Step::Failed : finishAtEnd(Step::NextToken);
        return finishAtEnd(Step::NextLine);
    }

    [[nodiscard]] String pathOf(const String& file) const { return getDirectory(target.getName()) + file; }

    template <class Reader>
    bool readFile(const String& file, const String& argument, const char* openFailure) {
        AssetStream stream(pathOf(file));
        if (!stream)
            return setError(openFailure + pathOf(file));
        BinaryReader source(stream);
        Reader inner(pool, source, target);
        return inner.read(argument) || failWithErrorOf(inner);
    }

    /// The file that a name resolves to, whatever its spelling, or empty if there is none.
    static std::string identityOf(const String& path) {
        const String resolved = resolveAssetPath(path);
        std::error_code error;
        const std::filesystem::path canonical =
            resolved.isEmpty() ? std::filesystem::path() : std::filesystem::canonical(resolved.c_str(), error);
        return error ? std::string() : canonical.string();
    }

    String meshFile;
    String materialLibrary;
    Array<String> animationFiles;
    /// By the file, the first name of each animation read.
    std::map<std::string, String> animationsRead;
};

} // namespace

SharedPtr<Resource> MD5Loader::load(std::istream& stream, const String& name) {
    const auto model = makeShared<Model>(name);
    BinaryReader reader(stream);
    MD5MainCR mainReader(owner, reader, *model);
    try {
        // The files that it names may be of any size; what their frames hold is charged as it is built.
        const LoadBudget budget(0, LoadBudget::Clock::now());
        if (!mainReader.read())
            return fail(mainReader.getErrorText());
    } catch (const LoadRefused& refusal) {
        return fail(refusal.what());
    }
    return registerOrWarn(model);
}

SharedPtr<Resource> MD5Loader::fail(const String& reason) {
    errorText = "Failed parsing main header: " + reason;
    logWarning(errorText);
    return nullptr;
}

} // namespace Zorvik

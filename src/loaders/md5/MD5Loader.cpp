#include "loaders/md5/MD5Loader.h"

#include "core/BinaryReader.h"
#include "core/Log.h"
#include "core/Path.h"
#include "loaders/md5/MD5AnimCR.h"
#include "loaders/md5/MD5ModelCR.h"
#include "render/Model.h"

#include <fstream>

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
            return readFile<MD5AnimCR>(file, name, "MD5MainCR: couldn't open .md5anim file:");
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
        std::ifstream stream = openAsset(pathOf(file));
        if (!stream)
            return setError(openFailure + pathOf(file));
        BinaryReader source(stream);
        Reader inner(pool, source, target);
        return inner.read(argument) || failWithErrorOf(inner);
    }

    String meshFile;
    String materialLibrary;
    Array<String> animationFiles;
};

} // namespace

SharedPtr<Resource> MD5Loader::load(std::istream& stream, const String& name) {
    const auto model = makeShared<Model>(name);
    BinaryReader reader(stream);
    MD5MainCR mainReader(owner, reader, *model);
    if (!mainReader.read()) {
        errorText = "Failed parsing main header: " + mainReader.getErrorText();
        logWarning(errorText);
        return nullptr;
    }
    return registerOrWarn(model);
}

} // namespace Zorvik

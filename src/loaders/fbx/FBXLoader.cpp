#include "loaders/fbx/FBXLoader.h"

#include "core/Log.h"
#include "loaders/fbx/FBXModel.h"
#include "loaders/fbx/FBXSDK.h"

namespace Zorvik {

SharedPtr<Resource> FBXLoader::load(std::istream& /*stream*/, const String& name) {
    FBXSDK importer;
    const ImportedScene* scene = importer.import(name);
    if (!scene)
        return fail(importer.getErrorText());

    const auto model = makeShared<Model>(name);
    if (FBXModel reader(owner); !reader.read(*scene, model))
        return fail("Failed to read model: " + reader.getErrorText());
    return registerOrReuse(model);
}

SharedPtr<Resource> FBXLoader::fail(const String& reason) {
    errorText = reason;
    logWarning(errorText);
    return nullptr;
}

} // namespace Zorvik

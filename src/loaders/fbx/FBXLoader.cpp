/*
 * Imports the named file, reads its scene into a new model and registers that. A failure at either
 * step goes through `fail`, which keeps the reason in `errorText` and returns null.
 */
#include "loaders/fbx/FBXLoader.h"

#include "core/Log.h"
#include "loaders/fbx/FBXModel.h"
#include "loaders/fbx/FBXSDK.h"
#include "loaders/fbx/LoadBudget.h"
#include "loaders/fbx/imported/ImportedScene.h"

namespace Zorvik {

SharedPtr<Resource> FBXLoader::load(std::istream& /*stream*/, const String& name) {
    const auto start = LoadBudget::Clock::now();
    FBXSDK importer(start);
    const ImportedScene* scene = importer.import(name);
    if (!scene)
        return fail(importer.getErrorText());

    const auto model = makeShared<Model>(name);
    try {
        if (FBXModel reader(owner); !reader.read(*scene, model, importer.getBudget()))
            return fail("Failed to read model: " + reader.getErrorText());
    } catch (const LoadRefused& refusal) {
        return fail(String("Failed to read model: ", refusal.what()));
    }
    // Reached only after a complete read, so a refused or half-read model is not registered.
    return registerOrReuse(model);
}

SharedPtr<Resource> FBXLoader::fail(const String& reason) {
    errorText = reason;
    logWarning(errorText);
    return nullptr;
}

} // namespace Zorvik

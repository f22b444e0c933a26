/*
 * Loads a whole file into memory, makes the load's budget from its size and turns its bytes into a
 * scene that the object owns. The content picks the parser, and bytes that are neither binary nor
 * text FBX go to the DAE and DXF importer. Exceptions derived from std::exception end as an error
 * text and a null scene.
 */
#include "loaders/fbx/FBXSDK.h"

#include "core/Path.h"
#include "loaders/fbx/assimp/AssimpImport.h"
#include "loaders/fbx/file/FBX6Translation.h"
#include "loaders/fbx/file/FBXImport.h"
#include "loaders/fbx/file/FBXRecord.h"
#include "loaders/fbx/imported/ImportedScene.h"

#include <string>

namespace Zorvik {
namespace {

void importFBXDocument(FBXDocument&& document, ImportedScene& scene) {
    if (document.version >= FBXDocument::FIRST_VERSION_7)
        return importFBX(document.root, scene);
    // Older documents are translated first, so that one importer serves both layouts.
    const FBX6Translation translation(std::move(document.root));
    importFBX(translation.getDocument(), scene);
}

std::string readWholeFile(const String& fileName) {
    AssetStream stream(fileName);
    const std::streamoff size = stream.seekg(0, std::ios::end).tellg();
    // A failed stream reports -1, which must be caught before the cast to an unsigned size.
    if (size < 0)
        throw ImportError("Unable to open " + fileName);
    std::string bytes(static_cast<size_t>(size), '\0');
    if (!stream.seekg(0).read(bytes.data(), size))
        throw ImportError("Unable to read " + fileName);
    return bytes;
}

} // namespace

void FBXSDK::chargeReply(uint64_t replyBytes) {
    // The scene is about as large as the reply that it was decoded from while both were held.
    budget->takeBytes(2 * replyBytes);
    // A reply of 10 MB takes 20 and returns 10: the peak must fit, but only the scene stays
    // charged.
    budget->giveBackBytes(replyBytes);
}

FBXSDK::FBXSDK(LoadBudget::Clock::time_point start) : start(start) {}

FBXSDK::~FBXSDK() = default;

const ImportedScene* FBXSDK::import(const String& fileName) {
    try {
        const std::string file = readWholeFile(fileName);
        budget.emplace(file.size(), start);
        scene = std::make_unique<ImportedScene>(file.size());
        // An FBX file is parsed here, and what its readers decode is charged as it is made.
        if (isBinaryFBX(file))
            importFBXDocument(parseBinaryFBX(file), *scene);
        else if (isTextFBX(file))
            importFBXDocument(parseTextFBX(file), *scene);
        else
            chargeReply(importDAEOrDXF(file, getDirectory(toForwardSlashes(fileName)), *scene));
    } catch (const std::exception& error) {
        // Drops a half-filled scene, so that the caller gets null.
        scene.reset();
        errorText = String("Failed to initialize fbxImporter: ", error.what());
    }
    return scene.get();
}

} // namespace Zorvik

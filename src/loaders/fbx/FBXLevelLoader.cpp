#include "loaders/fbx/FBXLevelLoader.h"

#include "core/Log.h"
#include "loaders/fbx/FBXCamera.h"
#include "loaders/fbx/FBXLight.h"
#include "loaders/fbx/FBXLocator.h"
#include "loaders/fbx/FBXMesh.h"
#include "loaders/fbx/FBXSDK.h"
#include "loaders/fbx/FBXSkeleton.h"
#include "loaders/fbx/LevelBodies.h"
#include "loaders/fbx/LoadBudget.h"
#include "loaders/fbx/imported/ImportedScene.h"
#include "scene/Locator.h"
#include "scene/Object.h"

namespace Zorvik {
namespace {

/// Makes an object of a mesh node, with a model of its own.
struct FBXObject {
    /// The object is added even if its mesh can't be read.
    bool read(const ImportedNode& node) const {
        const auto model = makeShared<Model>(node.name + ":Model");
        const bool isWhole = FBXMesh(level.getPool(), budget).read(node, FBXBones(), model, true);
        model->surfaces.sort();

        const auto object = makeShared<Object>(OT_DEFAULT);
        object->set_xForm(node.global.toTransform());
        object->set_model(model.get());
        level.addObject(node.name, object);
        return isWhole;
    }

    Level& level;
    LoadBudget& budget;
};

struct FBXLevel {
    /// Only a camera that can't be made ends the walk.
    bool readNode(const ImportedNode& node) const {
        if (FBXLocator::isLocator(node))
            level.addLocator(node.name, FBXLocator::read(node, FBXBones()));
        else if (node.kind == NodeKind::Mesh && !FBXObject{level, budget}.read(node))
            logWarning("Failed to load Object in level " + level.getName());
        else if (node.kind == NodeKind::Light && !FBXLight(level).read(node))
            logWarning("Failed to load Light in level " + level.getName());
        else if (node.kind == NodeKind::Camera && !FBXCamera(level).read(node, scene))
            return false;

        for (const ImportedNode* child : node.children)
            if (!readNode(*child))
                return false;
        return true;
    }

    Level& level;
    const ImportedScene& scene;
    LoadBudget& budget;
};

} // namespace

/// A level whose bodies would meet in too many pairs is refused before anything is made. One whose budget runs out
/// later keeps the objects that were made before.
bool FBXLevelLoader::load(const String& fileName) {
    const auto start = LoadBudget::Clock::now();
    FBXSDK importer(start);
    const ImportedScene* scene = importer.import(fileName);
    if (!scene)
        return logIssue(false, importer.getErrorText());
    try {
        chargeLevelBodies(*scene, importer.getBudget());
        return FBXLevel{level, *scene, importer.getBudget()}.readNode(scene->root);
    } catch (const LoadRefused& refusal) {
        return logIssue(false, refusal.what());
    }
}

} // namespace Zorvik

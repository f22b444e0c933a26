#include "loaders/fbx/FBXLevelLoader.h"

#include "core/Log.h"
#include "loaders/fbx/FBXCamera.h"
#include "loaders/fbx/FBXLight.h"
#include "loaders/fbx/FBXLocator.h"
#include "loaders/fbx/FBXMesh.h"
#include "loaders/fbx/FBXSDK.h"
#include "loaders/fbx/FBXSkeleton.h"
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
        const bool isWhole = FBXMesh(level.getPool(), hullBudget).read(node, FBXBones(), model, true);
        model->surfaces.sort();

        const auto object = makeShared<Object>(OT_DEFAULT);
        object->set_xForm(node.global.toTransform());
        object->set_model(model.get());
        level.addObject(node.name, object);
        return isWhole;
    }

    Level& level;
    HullBudget& hullBudget;
};

struct FBXLevel {
    /// Only a camera that can't be made ends the walk.
    bool readNode(const ImportedNode& node) const {
        if (FBXLocator::isLocator(node))
            level.addLocator(node.name, FBXLocator::read(node, FBXBones()));
        else if (node.kind == NodeKind::Mesh && !FBXObject{level, hullBudget}.read(node))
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
    HullBudget& hullBudget;
};

} // namespace

bool FBXLevelLoader::load(const String& fileName) {
    FBXSDK importer;
    const ImportedScene* scene = importer.import(fileName);
    if (!scene)
        return logIssue(false, importer.getErrorText());
    HullBudget hullBudget(scene->fileSize);
    return FBXLevel{level, *scene, hullBudget}.readNode(scene->root);
}

} // namespace Zorvik

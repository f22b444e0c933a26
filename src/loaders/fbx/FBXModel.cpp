#include "loaders/fbx/FBXModel.h"

#include "loaders/fbx/FBXAnimation.h"
#include "loaders/fbx/FBXLocator.h"
#include "loaders/fbx/FBXMaterial.h"
#include "loaders/fbx/FBXMesh.h"
#include "loaders/fbx/FBXSkeleton.h"
#include "loaders/fbx/imported/ImportedScene.h"
#include "scene/Locator.h"

namespace Zorvik {

bool FBXModel::read(const ImportedScene& scene, const SharedPtr<Model>& target, LoadBudget& budget) {
    model = target;
    FBXSkeleton skeleton(pool);
    if (!skeleton.read(scene.root, model))
        return fail(skeleton.getErrorText());
    const FBXBones& bones = skeleton.getBones();

    for (const ImportedNode* child : scene.root.children)
        collect(*child, bones);
    // Decided as one set, and held while each material finds its own by name.
    const std::vector<SharedPtr<Texture>> textures = FBXMaterial::readTextures(pool, meshNodes.span());
    for (const ImportedNode* node : meshNodes)
        if (FBXMesh mesh(pool, budget); !mesh.read(*node, bones, model, false))
            return fail(mesh.getErrorText());
    FBXAnimation(pool).read(bones.boneNodes, scene, model, budget);

    model->surfaces.sort();
    model->locators.sort([](const auto& a, const auto& b) { return a->get_name().compare(b->get_name()); });
    return true;
}

/// What hangs from a locator only marks it for the artist, and is left out.
void FBXModel::collect(const ImportedNode& node, const FBXBones& bones) {
    if (FBXLocator::isLocator(node)) {
        model->locators.add(FBXLocator::read(node, bones));
        return;
    }
    if (node.kind == NodeKind::Mesh)
        meshNodes.add(&node);
    for (const ImportedNode* child : node.children)
        collect(*child, bones);
}

} // namespace Zorvik

/*
 * Recognises locator nodes by name and turns them into locators, placed relative to a parent bone
 * or to the scene.
 */
#include "loaders/fbx/FBXLocator.h"

#include "loaders/fbx/FBXSkeleton.h"
#include "loaders/fbx/imported/ImportedScene.h"
#include "scene/Locator.h"

namespace Zorvik {
namespace {

constexpr std::string_view PREFIX = "ZLOC_";

} // namespace

bool FBXLocator::isLocator(const ImportedNode& node) {
    return node.name.view().starts_with(PREFIX);
}

SharedPtr<Locator> FBXLocator::read(const ImportedNode& node, const FBXBones& bones) {
    auto locator = makeShared<Locator>();
    const bool onBone = bones.find(node.parent).has_value();
    if (onBone)
        locator->boneName = node.parent->name;
    // The prefix is cut by length, unchecked: "ZLOC_door" becomes "door".
    locator->set_name(node.name.subString(PREFIX.size()));
    // The bone brings its own placement, so the global one would count it twice.
    locator->set_xForm((onBone ? node.local : node.global).toTransform());
    return locator;
}

} // namespace Zorvik

#pragma once

#include "core/SharedPtr.h"

namespace Zorvik {

class Locator;
struct FBXBones;
struct ImportedNode;

/// Makes locators of the nodes whose names begin with "ZLOC_".
struct FBXLocator {
    [[nodiscard]] static bool isLocator(const ImportedNode& node);

    /// The locator is named without the prefix. If the node's parent is a bone, the locator hangs from it.
    [[nodiscard]] static SharedPtr<Locator> read(const ImportedNode& node, const FBXBones& bones);
};

} // namespace Zorvik

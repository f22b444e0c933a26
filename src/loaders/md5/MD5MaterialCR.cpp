/*
 * Remembers the name from an `mtl` line until the `zmat` line after it, whose material is then
 * stored under that name.
 */
#include "loaders/md5/MD5MaterialCR.h"

#include "core/Path.h"
#include "render/Model.h"
#include "scene/resources/ResourcePool.h"

namespace Zorvik {

MD5StreamReader::Step MD5MaterialCR::processToken(std::string_view token) {
    if (token == "mtl") {
        currentName = nextToken();
        return finishAtEnd(Step::NextLine);
    }
    if (token == "zmat")
        return addMaterial(nextToken()) ? finishAtEnd(Step::NextLine) : Step::Failed;
    return token.starts_with('m') || token.starts_with('z') ? Step::Failed : finishAtEnd(Step::NextToken);
}

bool MD5MaterialCR::addMaterial(std::string_view fileName) {
    // Without a pool there is no material, so a `zmat` line then fails the read.
    const SharedPtr<Material> material = pool ? pool->getMaterial(getDirectory(target.getName()) + fileName) : nullptr;
    if (material)
        materials.insert(currentName, material);
    return bool(material);
}

} // namespace Zorvik

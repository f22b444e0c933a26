/*
 * Keeps the settings by which a surface is drawn, and tells whether a material can be drawn yet
 * and whether it matches another. Textures are compared pairwise in order, by identity first and
 * then by name.
 */
#include "render/Material.h"

#include <algorithm>

namespace Zorvik {

namespace {

bool sameTexture(const Texture* a, const Texture* b) {
    // This also makes two empty entries equal. An unnamed texture equals only itself.
    if (a == b)
        return true;
    // Only a name can tell that two textures hold the same image.
    if (!a || !b || a->getName().isEmpty())
        return false;
    return a->getName() == b->getName() && a->bindClass == b->bindClass && a->kind == b->kind;
}

bool sameEntry(const TextureInfo& a, const TextureInfo& b) {
    return a.transform == b.transform && sameTexture(a.texture.get(), b.texture.get());
}

} // namespace

Material::Material(zMaterialType type) : Resource(ResourceType::Material), type(type) {}

SharedPtr<Material> Material::clone() const {
    return makeShared<Material>(*this);
}

void Material::addTexture(const TextureInfo& info) {
    textures.add(info);
}

void Material::clearTextures() {
    textures.clear();
}

bool Material::isReady() const {
    // An entry without a texture doesn't hold the material back, but a missing shader set does.
    return shaderSet && shaderSet->isReady() &&
           std::all_of(textures.begin(), textures.end(),
                       [](const TextureInfo& info) { return !info.texture || info.texture->isReady(); });
}

void Material::set_type(zMaterialType value) {
    type = value;
    shaderSet.reset();
}

void Material::set_mode(zDrawMode value) {
    mode = value;
    shaderSet.reset();
}

bool Material::operator==(const Material& other) const {
    // The shader sets must be the same one, so a material still waiting for its default differs
    // from one that has it. Texture lists of different lengths are unequal.
    return getName() == other.getName() && mode == other.mode && type == other.type && color == other.color &&
           dualSided == other.dualSided && shaderSet == other.shaderSet &&
           std::equal(textures.begin(), textures.end(), other.textures.begin(), other.textures.end(), sameEntry);
}

} // namespace Zorvik

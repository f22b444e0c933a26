/*
 * Builds engine materials from imported ones and gathers the textures they name. For each material
 * the shading factors choose a type, which is then swapped for its skinned counterpart if the
 * model has bind poses, so those must be filled in before `read`. The pool may be null: materials
 * are still made, but without textures.
 */
#include "loaders/fbx/FBXMaterial.h"

#include "core/Log.h"
#include "loaders/MeshSurfaces.h"
#include "loaders/fbx/imported/ImportedScene.h"
#include "scene/resources/ResourcePool.h"

namespace Zorvik {
namespace {

constexpr float POWER_PER_SHININESS = 4.0f;
constexpr float INTENSITY_PER_SPECULAR_FACTOR = 2.0f;

/// The factors count without their colours, so the common default of 1 with black makes a material emissive or
/// transparent. Models are tuned to that.
void readShadingFactors(const ImportedMaterial& source, Material& material) {
    if (nearlyEqual(source.emissiveFactor, 1.0f))
        material.set_mode(DM_EMISSIVE);

    // A cut-out texture wins over the factor. Without one, a factor of 1 is transparent, 0.5 is
    // translucent, and 0 leaves the material opaque.
    const bool isCutOut = source.diffuseTexture && source.diffuseTexture->blackIsTransparent;
    if (isCutOut || nearlyEqual(source.transparencyFactor, 1.0f))
        material.set_type(MT_TRANSPARENT);
    else if (!nearlyEqual(source.transparencyFactor, 0.0f))
        material.set_type(MT_TRANSLUCENT);

    if (source.shading == ShadingModel::Phong) {
        // An exponent of 20 gives a power of 80, and a specular factor of 0.5 an intensity of 1.
        // Other shading models keep the material's own defaults.
        material.specularPower = source.shininessExponent * POWER_PER_SHININESS;
        material.specularIntensity = source.specularFactor * INTENSITY_PER_SPECULAR_FACTOR;
    }
}

Color diffuseColorOf(const ImportedMaterial& source) {
    // This tests whether the values are present, not whether they are zero. A factor of 0 still
    // gives black, while a missing one gives the default colour.
    if (!source.diffuseColor || !source.diffuseFactor)
        return {};
    const Vector3 color = toVector3(*source.diffuseColor) * static_cast<float>(*source.diffuseFactor);
    return {color.x, color.y, color.z, 1.0f};
}

zMaterialType skinnedVariantOf(zMaterialType type) {
    switch (type) {
    case MT_TRANSPARENT: return MT_SKIN_TRANSPARENT;
    case MT_TRANSLUCENT: return MT_SKIN_TRANSLUCENT;
    default: return MT_SKIN;
    }
}

} // namespace

SharedPtr<Material> FBXMaterial::read(const ImportedMaterial& source, const SharedPtr<Model>& target) {
    model = target;
    const auto material = makeShared<Material>(MT_OPAQUE);
    material->setName(materialResourceName(*model, source.name));
    if (source.shading != ShadingModel::Other)
        readShadingFactors(source, *material);
    // This must follow the shading factors, since they set the unskinned types and would overwrite
    // the skinned one.
    if (!model->bindPoses.isEmpty())
        material->set_type(skinnedVariantOf(material->get_type()));
    readDiffuseTexture(source, *material);
    material->color = diffuseColorOf(source);
    return material;
}

std::vector<SharedPtr<Texture>> FBXMaterial::readTextures(ResourcePool* pool,
                                                          std::span<const ImportedNode* const> nodes) {
    if (!pool)
        return {};
    std::vector<String> names;
    // A texture shared by several materials is listed once for each of them.
    for (const ImportedNode* node : nodes)
        for (const ImportedMaterial* material : node->materials)
            if (material->diffuseTexture)
                names.push_back(material->diffuseTexture->fileName);
    return pool->getTextures(names);
}

void FBXMaterial::readDiffuseTexture(const ImportedMaterial& source, Material& material) const {
    // A material without a diffuse colour asks for a texture without a name, and the complaint tells its author.
    if (source.diffuseColor && !source.diffuseTexture)
        return;
    const ImportedTexture wanted = source.diffuseTexture.value_or(ImportedTexture());
    if (!pool) {
        logWarning("Failed to load texture: " + wanted.fileName +
                   " Please specify a resource pool to load the texture from.");
        return;
    }
    // If the pool has no texture to give, the material simply stays without one.
    if (const SharedPtr<Texture> texture = pool->getTexture(wanted.fileName))
        material.addTexture({Transform({}, {}, {wanted.scale.x, wanted.scale.y, 1.0f}), texture});
}

} // namespace Zorvik

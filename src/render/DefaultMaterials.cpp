/*
 * Loads the configured materials into slots and lends their shaders to surfaces that have none.
 * `assignDefaultMaterial` picks a slot, through `choose` unless the caller names one, and
 * completes the surface from it. Loading happens once, in the constructor; an empty slot stays
 * empty and only leads to messages when something needs it.
 */
#include "render/DefaultMaterials.h"

#include "core/Log.h"
#include "render/Cache.h"
#include "render/Surface.h"
#include "scene/resources/ResourcePool.h"

namespace Zorvik {

namespace {

using enum RendererSettings::Slot;

// `lit` stands for the mode `DM_NORMAL`; every other mode counts as unlit. The description only
// serves the warning in `choose`.
struct TexturedChoice {
    bool lit;
    zMaterialType type;
    RendererSettings::Slot slot;
    const char* description;
};

constexpr TexturedChoice TEXTURED_CHOICES[] = {
    {true, MT_OPAQUE, DeferredTextureMat, "normal opaque"},
    {true, MT_TRANSPARENT, DeferredTransparentMat, "normal transparent"},
    {true, MT_SKIN, DeferredSkinTextureMat, "normal skin"},
    {true, MT_SKIN_TRANSPARENT, DeferredSkinTransparentMat, "normal skin"},
    {false, MT_OPAQUE, UnlitTextureMat, "Additive/Emissive Opaque"},
    {false, MT_TRANSPARENT, UnlitTransparentMat, "Additive/Emissive Transparent"},
    {false, MT_TRANSLUCENT, UnlitTranslucentMat, "Additive/Emissive Translucent"},
    {false, MT_SKIN, UnlitSkinTextureMat, "normal skin"},
    {false, MT_SKIN_TRANSPARENT, UnlitSkinTransparentMat, "normal skin"},
    {false, MT_SKIN_TRANSLUCENT, UnlitSkinTranslucentMat, "normal skin"},
};

} // namespace

// The pool is local, so the slots hold their own references to the materials and shader sets.
DefaultMaterials::DefaultMaterials(const RendererSettings& settings) {
    const auto pool = makeShared<ResourcePool>();
    for (size_t slot = 0; slot < slots.size(); ++slot) {
        if (settings.materials[slot].isEmpty())
            continue;
        if (const SharedPtr<Material> material = pool->getMaterial(settings.materials[slot]))
            slots[slot] = {material, material->shaderSet};
    }
}

void DefaultMaterials::prepare(Cache& cache, CallQueue* releaseQueue) const {
    for (const Entry& entry : slots)
        if (entry.material)
            cache.prepareMaterial(*entry.material, releaseQueue);
}

bool DefaultMaterials::assignDefaultMaterial(Surface& surface, std::optional<Slot> fallback) const {
    // A material file that names no shaders has an empty set, which could draw nothing.
    if (surface.material && surface.material->shaderSet && !surface.material->shaderSet->shaders.isEmpty())
        return true;

    // A slot that the caller names wins over what the material would suggest.
    const Entry& entry = slots[fallback ? *fallback : choose(surface.material.get())];
    if (!entry.shaderSet) {
        reportMissingMaterial();
        return false;
    }
    if (surface.material) {
        // Only the shaders are lent: the material keeps its own color, textures and mode.
        surface.material->shaderSet = entry.shaderSet;
        return true;
    }
    surface.setMaterial(entry.material);
    // Now that the surface has a material, the second call ends at one of the returns above.
    // Usually the lent material has its shaders and that call succeeds at once; if it has dropped
    // them, they are restored from the slot that suits its present mode.
    return assignDefaultMaterial(surface, fallback);
}

void DefaultMaterials::reportMissingMaterial() {
    logError("No material found for surface. check your config.ini");
}

// The table only applies to materials with textures. An emissive, transparent one with a texture
// gets `UnlitTransparentMat`; without a texture it gets `UnlitMat`. Combinations that the table
// doesn't list also end at the last line.
DefaultMaterials::Slot DefaultMaterials::choose(const Material* material) const {
    if (!material)
        return DeferredOpaqueMat;

    const bool lit = material->get_mode() == DM_NORMAL;
    const zMaterialType type = material->get_type() == MT_RENDERED ? MT_OPAQUE : material->get_type();
    for (const TexturedChoice& choice : TEXTURED_CHOICES) {
        if (material->textures.isEmpty() || choice.lit != lit || choice.type != type)
            continue;
        // An empty slot is still returned, so that the caller reports the failure; the warning
        // adds which key to set.
        if (!get(choice.slot))
            logWarning(String("No material configured for ") + choice.description + ". Please specify '" +
                       RendererSettings::keyOf(choice.slot) + "' in config");
        return choice.slot;
    }
    return lit ? DeferredOpaqueMat : UnlitMat;
}

} // namespace Zorvik

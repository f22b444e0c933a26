/*
 * Turns a material or model into a blueprint and builds fresh copies from it. Light data such as
 * settings, bind poses and locators is copied into the blueprint, while textures, meshes,
 * animations and shapes are held through weak pointers. Each `build` locks these again and returns
 * null as soon as one is gone, so a copy is either whole or not made at all.
 */
#include "scene/resources/Blueprint.h"

#include "animation/Animation.h"
#include "core/shapes/Shape.h"
#include "scene/Locator.h"

namespace Zorvik {

SharedPtr<Blueprint> Blueprint::of(const Resource& resource) {
    switch (resource.getResourceType()) {
    case ResourceType::Material: return makeShared<MaterialBlueprint>(static_cast<const Material&>(resource));
    case ResourceType::Model: return makeShared<ModelBlueprint>(static_cast<const Model&>(resource));
    default: return nullptr;
    }
}

MaterialBlueprint::MaterialBlueprint(const Material& material) : settings(material) {
    for (const TextureInfo& info : material.textures)
        textures.add({info.transform, info.texture});
    // The copy in `settings` would otherwise keep the textures alive, and the weak pointers in
    // `textures` could never expire.
    settings.clearTextures();
}

SharedPtr<Resource> MaterialBlueprint::build() const {
    auto material = makeShared<Material>(settings);
    for (const TextureInfoBlueprint& info : textures) {
        if (info.texture.expired())
            return nullptr;
        material->addTexture({info.transform, info.texture.lock()});
    }
    return material;
}

// A surface without a material gets an `MT_OPAQUE` one, since `build` treats a missing material as
// a failure. Copying the surface also copies its strong references, which the body drops again.
ModelBlueprint::SurfaceBlueprint::SurfaceBlueprint(const Surface& source)
    : mesh(source.mesh), material(source.material ? *source.material : Material(MT_OPAQUE)), surface(source) {
    surface.mesh.reset();
    surface.material.reset();
}

SharedPtr<Surface> ModelBlueprint::SurfaceBlueprint::build() const {
    auto built = makeShared<Surface>(surface);
    built->mesh = mesh.lock();
    // Once a texture is gone, `material.build()` gives null, and the check below turns that into a
    // failed surface.
    built->setMaterial(staticCast<Material>(material.build()));
    return built->mesh && built->material ? built : nullptr;
}

ModelBlueprint::ModelBlueprint(const Model& model) : bindPoses(model.bindPoses), visible(model.visible) {
    for (const auto& [name, animation] : model.animations)
        animations.insert(name, animation);
    for (const SharedPtr<Surface>& surface : model.surfaces)
        surfaces.emplace(*surface);
    for (const SharedPtr<Shape>& shape : model.shapes)
        shapes.add(shape);
    // Locators are copied here and again in `build`, so that no two models share one.
    for (const SharedPtr<Locator>& locator : model.locators)
        locators.add(makeShared<Locator>(*locator));
}

SharedPtr<Resource> ModelBlueprint::build() const {
    auto model = makeShared<Model>();
    model->bindPoses = bindPoses;
    model->visible = visible;
    for (const auto& [name, animation] : animations) {
        if (animation.expired())
            return nullptr;
        model->animations.insert(name, animation.lock());
    }
    for (const WeakPtr<Shape>& shape : shapes) {
        if (shape.expired())
            return nullptr;
        model->shapes.add(shape.lock());
    }
    for (const SharedPtr<Locator>& locator : locators)
        model->locators.add(makeShared<Locator>(*locator));
    for (const SurfaceBlueprint& blueprint : surfaces) {
        const SharedPtr<Surface> surface = blueprint.build();
        if (!surface)
            return nullptr;
        model->surfaces.add(surface);
    }
    return model;
}

} // namespace Zorvik

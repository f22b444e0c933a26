/*
 * Makes objects from files, basic shapes or a single image. A file goes to the loader registered
 * for its extension, and without one its name is looked up as a model in the resource pool. Pool
 * models, shapes and posters all end in `fromModel`, so they get their bounds and locators from
 * `set_model`. Failures to load come back as null.
 */
#include "scene/ObjectFactory.h"

#include "core/Log.h"
#include "core/Path.h"
#include "loaders/zObjLoader.h"
#include "render/Model.h"
#include "scene/Object.h"
#include "scene/resources/ResourcePool.h"

namespace Zorvik {

ObjectLoader::ObjectLoader(ResourcePool* pool) : pool(pool) {}

ObjectFactory::ObjectFactory(ResourcePool* pool) : pool(pool) {
    loaders.insert("zObj", makeShared<zObjLoader>(pool));
}

SharedPtr<Object> ObjectFactory::Load(const String& fileName) {
    const String extension = getFileExtension(fileName);
    if (extension.isEmpty()) {
        logError("ObjectFactory::Load: filename has no extension. Unable to determine filetype");
        return nullptr;
    }
    // The loader's answer is final: if it fails, the pool is not tried. This way also works
    // without a pool.
    if (const SharedPtr<ObjectLoader>* loader = loaders.get(extension))
        return (*loader)->load(fileName);

    // Without a pool both this error and the general one below are logged.
    if (!pool)
        logError(
            "ObjectFactory::Load: No pool set to load model from. Please pass a ResourcePool to the ObjectFactory constructor.");
    else if (const SharedPtr<Model> model = pool->getModel(fileName))
        return fromModel(model);
    logError("ObjectFactory::Load: No loader found for specified model type, or file could not be opened.");
    return nullptr;
}

SharedPtr<Object> ObjectFactory::Load(const String& fileName, const String& materialName) {
    SharedPtr<Object> object = Load(fileName);
    // The material can only come from the pool, so without one the result is null even if a loader
    // has made the object.
    if (!object || !pool)
        return nullptr;

    const SharedPtr<Material> material = pool->getMaterial(materialName);
    // The loaded object is given up here rather than returned with the materials it came with.
    if (!material) {
        logError("ObjectFactory::Load: No loader found for specified material type, or file could not be opened.");
        return nullptr;
    }
    // An object without a model is returned as it is, with no material applied.
    if (Model* model = object->get_model())
        model->setMaterial(material.get());
    return object;
}

SharedPtr<Object> ObjectFactory::fromModel(const SharedPtr<Model>& model) {
    auto object = makeShared<Object>(OT_DEFAULT);
    // The object is new and has no proxy, so a model with collision shapes gives it a static one
    // here.
    object->set_model(model.get());
    return object;
}

// The basic shapes come straight from `Model`, so these methods work without a pool.
SharedPtr<Object> ObjectFactory::createCube() const {
    return fromModel(Model::createCube());
}

SharedPtr<Object> ObjectFactory::createSphere(uint32_t complexity) const {
    return fromModel(Model::createSphere(complexity));
}

SharedPtr<Object> ObjectFactory::createCone(float radius, float height, uint32_t complexity) const {
    return fromModel(Model::createUnitCone(radius, height, complexity));
}

SharedPtr<Object> ObjectFactory::createCapsule(float radius, float length, uint32_t complexity) const {
    return fromModel(Model::createCapsule(radius, length, complexity));
}

SharedPtr<Object> ObjectFactory::createCylinder(float radius, float length, uint32_t complexity) const {
    return fromModel(Model::createCylinder(radius, length, complexity));
}

SharedPtr<Object> ObjectFactory::createPoster(const String& image, zMaterialType type, zDrawMode drawMode) {
    if (!pool) {
        logWarning("Could not create button without resource pool!");
        return nullptr;
    }
    const SharedPtr<Texture> texture = pool->getTexture(image);
    if (!texture)
        return nullptr;

    auto material = makeShared<Material>(type);
    material->set_mode(drawMode);
    material->addTexture({Transform(), texture});

    // The image's size becomes the poster's: 256 by 128 gives a poster 256 units wide and 128
    // high.
    const auto surface = Surface::createPoster(float(texture->getImageWidth()), float(texture->getImageHeight()));
    surface->setMaterial(material);
    // Fits the poster's coordinates to the texture's own scale: with a scale of 0.75 in x, a
    // coordinate of 1 becomes 0.75 and 0 stays 0.
    const Vector3 scale = texture->getTexCoordScale();
    for (Vector2& texCoord : surface->mesh->texCoords) {
        texCoord.x *= scale.x;
        texCoord.y *= scale.y;
    }
    return fromModel(Model::fromSurface(surface));
}

} // namespace Zorvik

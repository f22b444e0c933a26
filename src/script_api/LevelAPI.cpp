/*
 * Exposes levels and the object factory to AngelScript. One pass declares the type names and later
 * passes bind the members, because AngelScript resolves the types named in a declaration string at
 * the moment it is registered. Level offers counts and lookups by string or index, while
 * ObjectFactory loads or builds objects. Two local adapters take the factory as their first
 * argument and stand in where the script signature differs from the C++ one.
 */
#include "script_api/LevelAPI.h"

#include "render/Camera.h"
#include "render/Light.h"
#include "render/Model.h"
#include "runtime/script/ScriptClass.h"
#include "scene/Level.h"
#include "scene/Locator.h"
#include "scene/ObjectFactory.h"
#include "scene/Scene.h"
#include "scene/resources/ResourcePool.h"

namespace Zorvik {

namespace {

// Takes the factory only so that it can be bound like a method; the object comes from the static
// fromModel() and no factory state is used.
SharedPtr<Object> createHalfAngleCone(const ObjectFactory&, float halfAngle, uint32_t complexity) {
    return ObjectFactory::fromModel(Model::createCone(halfAngle, complexity));
}

// The script passes the image as a handle, which may be null. The factory takes a reference, so
// null has to be caught before it is dereferenced; the script then gets a null handle back.
SharedPtr<Object> createPoster(ObjectFactory& factory, const String* image, zMaterialType type, zDrawMode drawMode) {
    return image ? factory.createPoster(*image, type, drawMode) : nullptr;
}

} // namespace

void declareLevelTypes(asIScriptEngine& engine) {
    declareReferenceType(engine, "ObjectFactory");
    declareReferenceType(engine, "Level");
}

void registerLevelAPI(asIScriptEngine& engine) {
    // The @+ handles leave the reference counting to AngelScript: it adds a reference for the
    // script to what a getter returns. With a plain @ the script would release a reference that no
    // getter had added.
    ScriptClass<Level>(engine, "Level")
        .counted()
        .factory<Scene*>("Level@ f(Scene@+)")
        .method("bool load(const String &in file)", &Level::Load)
        .method("zUInt getCameraCount() const", &Level::getCameraCount)
        .method("Camera@+ getCamera(const String &in)", overload<const String&>(&Level::getCamera))
        .method("Camera@+ getCamera(zUInt i)", overload<uint32_t>(&Level::getCamera))
        .method("zUInt getLightCount() const", &Level::getLightCount)
        .method("Light@+ getLight(const String &in)", overload<const String&>(&Level::getLight))
        .method("Light@+ getLight(zUInt i)", overload<uint32_t>(&Level::getLight))
        .method("zUInt getObjectCount() const", &Level::getObjectCount)
        .method("Object@+ getObject(const String &in)", overload<const String&>(&Level::getObject))
        .method("Object@+ getObject(zUInt i)", overload<uint32_t>(&Level::getObject))
        .method("zUInt getLocatorCount() const", &Level::getLocatorCount)
        .method("Locator@+ getLocator(const String &in)", overload<const String&>(&Level::getLocator))
        .method("Locator@+ getLocator(zUInt i)", overload<uint32_t>(&Level::getLocator));
}

void registerObjectFactoryAPI(asIScriptEngine& engine) {
    // Default arguments exist only in the declaration strings, so the C++ side receives the full
    // argument list: createSphere() in a script calls createSphere(3). The returned handles have
    // no +, which means that each call passes a reference on to the script.
    ScriptClass<ObjectFactory>(engine, "ObjectFactory")
        .counted()
        .factory<>("ObjectFactory@ f()")
        .factory<ResourcePool*>("ObjectFactory@ f(ResourcePool@ pool)")
        .method("Object@ load(const String &in file)", overload<const String&>(&ObjectFactory::Load))
        .method("Object@ load(const String &in file, const String &in materialFile)",
                overload<const String&, const String&>(&ObjectFactory::Load))
        .method("Object@ createCube()", &ObjectFactory::createCube)
        .method("Object@ createSphere(zUInt complexity = 3)", &ObjectFactory::createSphere)
        .method("Object@ createUnitCone(zFloat halfangle, zUInt complexity = 15)", &createHalfAngleCone)
        // Despite their names, the first argument is the radius and the second the height. Scripts rely on the order.
        .method("Object@ createCone(zFloat height = 1.0, zFloat halfwidth = 1.0, zUInt complexity = 15)",
                &ObjectFactory::createCone)
        .method("Object@ createCapsule(zFloat radius = 1.0, zFloat length = 1.0, zUInt complexity = 4)",
                &ObjectFactory::createCapsule)
        .method("Object@ createCylinder(zFloat radius = 1.0, zFloat length = 1.0, zUInt complexity = 15)",
                &ObjectFactory::createCylinder)
        .method(
            "Object@ createPoster(const String@ image, zMaterialType typ = MT_TRANSPARENT, zDrawMode mode = DM_EMISSIVE)",
            &createPoster);
}

} // namespace Zorvik

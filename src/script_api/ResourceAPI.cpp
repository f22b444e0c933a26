/*
 * Publishes resource pools, materials, models, surfaces, fonts, sounds and textures to AngelScript
 * in two passes. declareResourceTypes makes the type names and enums known, then
 * registerResourceAPI attaches factories, methods and properties to them. AngelScript rejects a
 * signature that names an unknown type, so the passes can't be swapped. The signatures also use
 * String, Color, Animation and Locator, which have to be declared by then as well. Each signature
 * string must agree with the C++ callable beside it.
 */
#include "script_api/ResourceAPI.h"

#include "animation/Animation.h"
#include "core/math/Math.h"
#include "render/Model.h"
#include "runtime/script/ScriptClass.h"
#include "scene/Locator.h"
#include "scene/resources/BitmapFont.h"
#include "scene/resources/ResourcePool.h"
#include "sound/Sound.h"

namespace Zorvik {

namespace {

void registerPool(asIScriptEngine& engine) {
    ScriptClass<ResourcePool>(engine, "ResourcePool")
        .counted()
        .factory<>("ResourcePool@ f()")
        .method("Material@ getMaterial(const String &in file)", &ResourcePool::getMaterial)
        .method("Model@ getModel(const String &in file)", &ResourcePool::getModel)
        .method("Texture@ getTexture(const String &in file)", &ResourcePool::getTexture)
        .method("BitmapFont@ getBitmapFont(const String &in file)", &ResourcePool::getBitmapFont)
        .method("bool hasResource(const String &in name) const", &ResourcePool::hasResource)
        .method("Sound@ getSound(const String &in file)", &ResourcePool::getSound)
        .method("Animation@ getAnimation(const String &in name)", &ResourcePool::getAnimation);

    // These get reference counting but no factory or methods here. Scripts can hold them and pass
    // them on, and obtain fonts, sounds and textures from the getters of a ResourcePool.
    ScriptClass<Resource>(engine, "Resource").counted();
    ScriptClass<BitmapFont>(engine, "BitmapFont").counted();
    ScriptClass<Sound>(engine, "Sound").counted();
    ScriptClass<Texture>(engine, "Texture").counted();
}

void registerMaterial(asIScriptEngine& engine) {
    // The default MT_OPAQUE is text that the script compiler evaluates when a call leaves the
    // argument out, so it relies on the enum from declareResourceTypes. The get_ and set_ pairs
    // follow AngelScript's naming for property accessors: `material.type = MT_SKIN` stands for
    // set_type(MT_SKIN).
    ScriptClass<Material>(engine, "Material")
        .counted()
        .factory<zMaterialType>("Material@ f(zMaterialType = MT_OPAQUE)")
        .property("Color color", &Material::color)
        .method("zMaterialType get_type()", &Material::get_type)
        .method("void set_type(zMaterialType type)", &Material::set_type)
        .method("zDrawMode get_mode()", &Material::get_mode)
        .method("void set_mode(zDrawMode mode)", &Material::set_mode)
        .method("bool get_dualSided()", &Material::get_dualSided)
        .method("void set_dualSided(bool dualsided)", &Material::set_dualSided);
}

void registerModel(asIScriptEngine& engine) {
    // Surfaces and locators can be looked up by index or by name. `overload` picks the C++
    // function by its parameter type, because a bare &Model::getSurface would be ambiguous.
    ScriptClass<Model>(engine, "Model")
        .counted()
        .factory<>("Model@ f()")
        .factory<const Model&>("Model @f(const Model &in)")
        .method("Surface@ getSurface(zUInt i)", overload<uint32_t>(&Model::getSurface))
        .method("Surface@ getSurface(const String &in)", overload<const String&>(&Model::getSurface))
        .method("zUInt getSurfaceCount()", &Model::getSurfaceCount)
        .method("void setColor(Color c)", [](Model& model, Color color) { model.setColor(color); })
        .method("void setMaterial(Material@ m)", &Model::setMaterial)
        .method("void setDrawMode(zDrawMode mode)", &Model::setDrawMode)
        .method("void setMaterialType(zMaterialType type)", &Model::setMaterialType)
        .method("zUInt getLocatorCount()", &Model::getLocatorCount)
        .method("Locator@+ getLocator(const String &in)", overload<const String&>(&Model::getLocator))
        .method("Locator@+ getLocator(zUInt n)", overload<uint32_t>(&Model::getLocator))
        .property("bool visible", &Model::visible);

    // Sphere and Cone take no arguments in scripts, so their lambdas fix the values: 5 for a
    // sphere, PI / 4 and 20 for a cone. Each call creates another model.
    ScriptGlobals(engine)
        .function("Model@ Sphere()", [] { return Model::createSphere(5); })
        .function("Model@ Cone()", [] { return Model::createCone(PI / 4, 20); })
        .function("Model@ Quad()", &Model::createQuad)
        .function("Model@ Cube()", &Model::createCube);
}

void registerSurface(asIScriptEngine& engine) {
    // The name is returned by value, so a script that edits the string it gets doesn't rename the
    // surface. Writing the material goes through setMaterial, while reading takes the pointer
    // straight from the field.
    ScriptClass<Surface>(engine, "Surface")
        .counted()
        .factory<>("Surface@ f()")
        .method("Material@ get_material()", [](const Surface& surface) { return surface.material.get(); })
        .method("void set_material(Material@)", &Surface::setMaterial)
        .method("String@+ get_name()", [](const Surface& surface) { return surface.name; })
        .property("bool useSpriteHack", &Surface::useSpriteHack);
}

} // namespace

void declareResourceTypes(asIScriptEngine& engine) {
    // All names go in before any member is registered. That lets registerPool run first although
    // it already returns Model and Material handles.
    for (const char* name :
         {"ResourcePool", "Resource", "Material", "Model", "Surface", "BitmapFont", "Sound", "Texture"})
        declareReferenceType(engine, name);

    // The values come from the C++ enumerators, so renumbering those keeps scripts in step once
    // they are compiled again.
    declareEnum(engine, "zMaterialType",
                {{"MT_OPAQUE", MT_OPAQUE},
                 {"MT_TRANSPARENT", MT_TRANSPARENT},
                 {"MT_TRANSLUCENT", MT_TRANSLUCENT},
                 {"MT_SKIN", MT_SKIN}});
    declareEnum(engine, "zDrawMode",
                {{"DM_NORMAL", DM_NORMAL}, {"DM_ADDITIVE", DM_ADDITIVE}, {"DM_EMISSIVE", DM_EMISSIVE}});
}

void registerResourceAPI(asIScriptEngine& engine) {
    registerPool(engine);
    registerMaterial(engine);
    registerModel(engine);
    registerSurface(engine);
}

} // namespace Zorvik

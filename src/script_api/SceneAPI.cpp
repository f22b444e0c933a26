/*
 * Exposes entities, objects, locators, links, partitions and scenes to scripts, and defines the
 * EntityBinding accessors for scale and userRef. declareSceneTypes has to run before
 * registerSceneAPI, because the signatures name each other's types and use the link enums as
 * defaults. Members that several entity classes have in common come from shared helpers, which
 * take the ScriptClass by reference.
 */
#include "script_api/SceneAPI.h"

#include "physics/World.h"
#include "runtime/script/ASScriptHandle.h"
#include "scene/OctreePartition.h"
#include "script_api/EntityMembers.h"

namespace Zorvik {

// Returns a reference into the entity's own transform, so writing to the result changes the
// entity. Even a plain read goes through the edit accessors.
Vector3& EntityBinding::get_scale(Entity& entity) {
    return entity.editXForm().editScale();
}

// Every call makes a new ASScriptHandle, for a null value too. A set userRef therefore doesn't
// prove that there is a script object behind it.
void EntityBinding::set_userRef(Object& object, asIScriptObject* value) {
    object.userRef = makeShared<ASScriptHandle>(value);
}

asIScriptObject* EntityBinding::get_userRef(Object& object) {
    return object.userRef ? object.userRef->get() : nullptr;
}

namespace {

void registerEntities(asIScriptEngine& engine) {
    ScriptClass<Entity> entity(engine, "Entity");
    entity.factory<>("Entity @f()").factory<zEntityType>("Entity @f(zEntityType)");
    registerEntityMembers(entity);

    // Copying calls the two-argument constructor with `true`, which a plain factory<const Object&>
    // would not do.
    ScriptClass<Object> object(engine, "Object");
    object.factory<>("Object@ f()").factory("Object @f(const Object &in)", [](const Object& other) {
        return makeShared<Object>(other, true);
    });
    registerObjectMembers(object);
    registerEntityCasts(object);

    ScriptClass<Locator> locator(engine, "Locator");
    registerEntityMembers(locator);

    // The defaults exist only in the script signature: `link.add(child)` reaches Link::add with
    // LM_OVERRIDE and LT_ALL filled in by the script compiler.
    ScriptClass<Link>(engine, "Link")
        .counted()
        .method(
            "void add(const Entity@+ child, zLinkMode mode = LM_OVERRIDE, zLinkTransformMask transformMask = LT_ALL)",
            &Link::add)
        .method("void remove(const Entity@+ child)", &Link::remove)
        .method("zUInt count() const", &Link::count)
        .method("Entity@+ get(zUInt i)", &Link::get);
}

void registerScenes(asIScriptEngine& engine) {
    ScriptClass<Partition>(engine, "Partition").counted().factory<>("Partition@ f()");

    // The base has to be named as it was declared to scripts. Scene's factory takes a Partition
    // handle, so an octree relies on this relation to be passed there.
    ScriptClass<OctreePartition>(engine, "OctreePartition")
        .counted()
        .factory<>("OctreePartition@ f()")
        .factory<uint32_t, uint32_t, float>(
            "OctreePartition@ f(zUInt mergeThreshold, zUInt splitThreshold, zFloat looseness)")
        .derivesFrom<Partition>("Partition");

    // `simulationSpeed` is a plain field behind a pair of accessors. The lambda for `add` calls it
    // with the object alone and drops any result, to match the void signature.
    ScriptClass<Scene>(engine, "Scene")
        .counted()
        .factory<Partition*>("Scene@ f(Partition@+)")
        .method("void add(Object@+)", [](Scene& scene, Object* object) { scene.add(object); })
        .method("void remove(Object@+)", &Scene::remove)
        .method("void set_simulationSpeed(zFloat)", [](Scene& scene, float speed) { scene.simulationSpeed = speed; })
        .method("zFloat get_simulationSpeed()", [](const Scene& scene) { return scene.simulationSpeed; })
        .method("void clear()", &Scene::clear)
        .method("World@+ get_world()", &Scene::get_world)
        .property("StepEvent stepped", &Scene::stepped);
}

} // namespace

void declareSceneTypes(asIScriptEngine& engine) {
    for (const char* name : {"Entity", "Object", "Partition", "OctreePartition", "Scene", "Link", "Locator"})
        declareReferenceType(engine, name);

    declareEnum(engine, "zEntityType", {{"ET_UNKNOWN", ET_UNKNOWN}, {"ET_BONE", ET_BONE}, {"ET_OBJECT", ET_OBJECT}});
    declareEnum(engine, "zObjectType",
                {{"OT_DEFAULT", OT_DEFAULT},
                 {"OT_CAMERA", OT_CAMERA},
                 {"OT_EMITTER", OT_EMITTER},
                 {"OT_GUI", OT_GUI},
                 {"OT_LIGHT", OT_LIGHT}});
    declareEnum(engine, "zLinkMode",
                {{"LM_OVERRIDE", LM_OVERRIDE}, {"LM_RELATIVE", LM_RELATIVE}, {"LM_CHILD", LM_CHILD}});
    declareEnum(
        engine, "zLinkTransformMask",
        {{"LT_TRANSLATION", LT_TRANSLATION}, {"LT_ROTATION", LT_ROTATION}, {"LT_SCALE", LT_SCALE}, {"LT_ALL", LT_ALL}});
}

void registerSceneAPI(asIScriptEngine& engine) {
    registerEntities(engine);
    registerScenes(engine);
}

} // namespace Zorvik

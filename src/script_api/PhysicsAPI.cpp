#include "script_api/PhysicsAPI.h"

#include "physics/CharacterProxy.h"
#include "physics/CollisionInfo.h"
#include "physics/MeshGeoms.h"
#include "physics/PlatformProxy.h"
#include "physics/World.h"
#include "render/Model.h"
#include "script_api/CanvasMembers.h"
#include "script_api/JointAPI.h"
#include "script_api/RagdollAPI.h"

#include <boost/function.hpp>

namespace Zorvik {

namespace {

template <class Source>
ConvexHullGeom* addConvexHull(Proxy& proxy, Source* source, const Transform& at) {
    return proxy.addConvexHull(source, at);
}

template <class Source>
void addTriangleMesh(Proxy& proxy, Source* source, const Transform& at) {
    proxy.addTriangleMesh(source, at);
}

bool pickClosestObject(World& world, const Vector3& from, const Vector3& to, const SharedPtr<Delegate>& callback,
                       zCollisionGroupBitmask rayGroup, zCollisionGroupBitmask rayCollidesWith) {
    return world.pickClosestObject(from, to, toPickingCallback(callback), rayGroup, rayCollidesWith);
}

template <class T>
void registerGeometryMembers(ScriptClass<T>& type) {
    type.method("void addSphere(zFloat radius, zFloat density = 1.0, const Transform& in at = Transform())",
                &Proxy::addSphere)
        .method("void addBox(zFloat x, zFloat y, zFloat z, zFloat density = 1.0, const Transform& in at = Transform())",
                &Proxy::addBox)
        .method(
            "void addCylinder(zFloat radius, zFloat length, zFloat density = 1.0, const Transform& in at = Transform())",
            &Proxy::addCylinder)
        .method(
            "void addCapsule(zFloat radius, zFloat length, zFloat density = 1.0, const Transform& in at = Transform())",
            &Proxy::addCapsule)
        .method(
            "void addCone(zFloat radius, zFloat length, zFloat density = 1.0, const Transform& in at = Transform())",
            &Proxy::addCone)
        .method("ConvexHullGeom@+ addConvexHull(const Transform& in at = Transform())",
                overload<const Transform&>(&Proxy::addConvexHull))
        .method("ConvexHullGeom@+ addConvexHull(Surface@+ surface, const Transform& in at = Transform())",
                &addConvexHull<Surface>)
        .method("ConvexHullGeom@+ addConvexHull(Model@+ model, const Transform& in at = Transform())",
                &addConvexHull<Model>)
        .method("void addTriangleMesh(Surface@+ surface, const Transform& in at = Transform())",
                &addTriangleMesh<Surface>)
        .method("void addTriangleMesh(Model@+ model, const Transform& in at = Transform())", &addTriangleMesh<Model>)
        .method("void addPlane(const Vector3& in normal, zFloat distance)", &Proxy::addPlane)
        .method("void set_centerOfMassOffset(const Vector3 &in)", &Proxy::set_centerOfMassOffset)
        .method("const Vector3& get_centerOfMassOffset() const", &Proxy::get_centerOfMassOffset)
        .method("void set_offset(const Transform &in)", &Proxy::set_offset)
        .method("const Transform& get_offset() const", &Proxy::get_offset);
}

template <class T>
void registerContactMembers(ScriptClass<T>& type) {
    type.property("CollisionEvent collision", &Proxy::collision)
        .property("CollisionEvent colliding", &Proxy::colliding)
        .property("CollisionEvent collisionEnded", &Proxy::collisionEnded)
        .method("void set_type(zProxyType type)", &Proxy::set_type)
        .method("zProxyType get_type() const", &Proxy::get_type)
        .method("bool isColliding() const", &Proxy::isColliding)
        .method("void enableCollisionResponse()", &Proxy::enableCollisionResponse)
        .method("void disableCollisionResponse()", &Proxy::disableCollisionResponse)
        .method("bool collisionResponseEnabled() const", &Proxy::collisionResponseEnabled)
        .method("void set_bounciness(zFloat m)", &Proxy::set_bounciness)
        .method("zFloat get_bounciness() const", &Proxy::get_bounciness)
        .method("void set_friction(zFloat f)", &Proxy::set_friction)
        .method("zFloat get_friction() const", &Proxy::get_friction)
        .method("void set_rollingFriction(zFloat f)", &Proxy::set_rollingFriction)
        .method("zFloat get_rollingFriction() const", &Proxy::get_rollingFriction)
        .method("void set_collisionGroupBitmask(zCollisionGroupBitmask bitmask)", &Proxy::set_collisionGroupBitmask)
        .method("zCollisionGroupBitmask get_collisionGroupBitmask() const", &Proxy::get_collisionGroupBitmask)
        .method("void set_collidesWithBitmask(zCollisionGroupBitmask bitmask)", &Proxy::set_collidesWithBitmask)
        .method("zCollisionGroupBitmask get_collidesWithBitmask() const", &Proxy::get_collidesWithBitmask);
}

template <class T>
void registerMotionMembers(ScriptClass<T>& type) {
    type.method("void enable()", &Proxy::enable)
        .method("void disable()", &Proxy::disable)
        .method("bool enabled() const", &Proxy::enabled)
        .method("void set_mass(zFloat m)", &Proxy::set_mass)
        .method("zFloat get_mass() const", &Proxy::get_mass)
        .method("void set_force(const Vector3 &in)", &Proxy::set_force)
        .method("Vector3 get_force() const", &Proxy::get_force)
        .method("void set_torque(const Vector3 &in)", &Proxy::set_torque)
        .method("Vector3 get_torque() const", &Proxy::get_torque)
        .method("void setRelForce(const Vector3 &in force, const Vector3 &in position)", &Proxy::setRelForce)
        .method("Vector3 getRelForce(Vector3 &out position) const", &Proxy::getRelForce)
        .method("void applyImpulse(const Vector3 &in impulse, const Vector3 &in position = Vector3())",
                &Proxy::applyImpulse)
        .method("void applyTorqueImpulse(const Vector3 &in impulse)", &Proxy::applyTorqueImpulse)
        .method("void enableWorldGravity()", &Proxy::enableWorldGravity)
        .method("void disableWorldGravity()", &Proxy::disableWorldGravity)
        .method("void set_gravity(const Vector3 &in)", &Proxy::set_gravity)
        .method("Vector3 get_gravity() const", &Proxy::get_gravity)
        .method("void set_angularFactor(const Vector3 &in)", &Proxy::set_angularFactor)
        .method("Vector3 get_angularFactor() const", &Proxy::get_angularFactor)
        .method("void set_linearFactor(const Vector3 &in)", &Proxy::set_linearFactor)
        .method("Vector3 get_linearFactor() const", &Proxy::get_linearFactor)
        .method("AutoDisable& get_autodisable()", &Proxy::get_autodisable)
        .method("void set_autodisable(AutoDisable &in)", &Proxy::set_autodisable)
        .method("Damping& get_damping()", &Proxy::get_damping)
        .method("void set_damping(Damping &in)", &Proxy::set_damping);
}

template <class T>
void registerProxyMembers(ScriptClass<T>& type) {
    registerGeometryMembers(type.counted());
    registerContactMembers(type);
    registerMotionMembers(type);
}

void registerProxies(asIScriptEngine& engine) {
    ScriptClass<Proxy> proxy(engine, "Proxy");
    proxy.factory<zProxyType>("Proxy @f(zProxyType = PT_STATIC)").factory<const Proxy&>("Proxy @f(const Proxy &in)");
    registerProxyMembers(proxy);

    ScriptClass<Proxy::Damping>(engine, "Damping")
        .method("void setLinScale(zFloat scale)", &Proxy::Damping::setLinScale)
        .method("zFloat getLinScale() const", &Proxy::Damping::getLinScale)
        .method("void setAngScale(zFloat scale)", &Proxy::Damping::setAngScale)
        .method("zFloat getAngScale() const", &Proxy::Damping::getAngScale)
        .method("void setScale(zFloat linearScale, zFloat angularScale)", &Proxy::Damping::setScale);

    ScriptClass<Proxy::AutoDisable>(engine, "AutoDisable")
        .method("void enable()", &Proxy::AutoDisable::enable)
        .method("void disable()", &Proxy::AutoDisable::disable)
        .method("bool enabled() const", &Proxy::AutoDisable::enabled)
        .method("void setLinThreshold(zFloat speed)", &Proxy::AutoDisable::setLinThreshold)
        .method("zFloat getLinThreshold() const", &Proxy::AutoDisable::getLinThreshold)
        .method("void setAngThreshold(zFloat speed)", &Proxy::AutoDisable::setAngThreshold)
        .method("zFloat getAngThreshold() const", &Proxy::AutoDisable::getAngThreshold);

    ScriptClass<PlatformProxy> platform(engine, "PlatformProxy");
    registerProxyMembers(platform);
    platform.factory<zProxyType>("PlatformProxy @f(zProxyType = PT_STATIC)")
        .factory<const PlatformProxy&>("PlatformProxy @f(const PlatformProxy &in)")
        .derivesFrom<Proxy>("Proxy")
        .method("void set_up(const Vector3& in)", &PlatformProxy::set_up)
        .method("const Vector3& get_up() const", &PlatformProxy::get_up);
}

void registerCharacter(asIScriptEngine& engine) {
    ScriptClass<CharacterProxy> character(engine, "CharacterProxy");
    registerProxyMembers(character);
    character.derivesFrom<Proxy>("Proxy")
        .method("void set_up(const Vector3& in)", &CharacterProxy::set_up)
        .method("Vector3 get_up() const", &CharacterProxy::get_up)
        .method("void set_stepheight(zFloat h)", &CharacterProxy::set_stepheight)
        .method("zFloat get_stepheight() const", &CharacterProxy::get_stepheight)
        .method("void set_jumpspeed(zFloat s)", &CharacterProxy::set_jumpspeed)
        .method("zFloat get_jumpspeed() const", &CharacterProxy::get_jumpspeed)
        .method("void set_terminalspeed(zFloat s)", &CharacterProxy::set_terminalspeed)
        .method("zFloat get_terminalspeed() const", &CharacterProxy::get_terminalspeed)
        .method("void set_maxslope(zFloat s)", &CharacterProxy::set_maxslope)
        .method("zFloat get_maxslope() const", &CharacterProxy::get_maxslope)
        .method("void set_maxpenetration(zFloat d)", &CharacterProxy::set_maxpenetration)
        .method("zFloat get_maxpenetration() const", &CharacterProxy::get_maxpenetration)
        .method("bool onGround() const", &CharacterProxy::onGround)
        .method("void jump(const Vector3 &in velocity = Vector3())", &CharacterProxy::jump)
        .method("void move(const Vector3& in velocity)", &CharacterProxy::move);
}

void registerCollisionTypes(asIScriptEngine& engine) {
    ScriptClass<ConvexHullGeom>(engine, "ConvexHullGeom")
        .counted()
        .method("void addVertex(const Vector3& in point, bool updateLocalAABB=true)", &ConvexHullGeom::addVertex)
        .method("zUInt getNumberOfVertices() const", &ConvexHullGeom::getNumberOfVertices)
        .method("Vector3 getVertex(zUInt i) const", &ConvexHullGeom::getVertex);

    ScriptClass<CollisionInfo>(engine, "CollisionInfo")
        .counted()
        .property("Vector3 normal", &CollisionInfo::normal)
        .property("Vector3 pos", &CollisionInfo::pos)
        .property("zFloat appliedImpulse", &CollisionInfo::appliedImpulse);

    engine.RegisterFuncdef("void CollisionCallback(zCollisionEventType, Entity@ p1, Entity@ p2, CollisionInfo@ ci)");
    registerEvent(engine, "CollisionEvent", "CollisionCallback");
}

void registerWorld(asIScriptEngine& engine) {
    ScriptClass<World>(engine, "World")
        .counted()
        .method("void set_gravity(const Vector3 &in)", &World::set_gravity)
        .method("Vector3 get_gravity() const", &World::get_gravity)
        .method("Proxy@+ createProxy(zProxyType type = PT_STATIC)", &World::createProxy)
        .method("PlatformProxy@+ createPlatformProxy(zProxyType type = PT_KINEMATIC)", &World::createPlatformProxy)
        .method("CharacterProxy@+ createCharacterProxy()", &World::createCharacterProxy)
        .method("bool pickClosestObject(const Vector3& in from, const Vector3& in to, PickingCallback@, "
                "zCollisionGroupBitmask rayGroup = 0xFFFFFFFF, zCollisionGroupBitmask rayCollidesWith = 0xFFFFFFFF)",
                &pickClosestObject);
}

} // namespace

void declarePhysicsTypes(asIScriptEngine& engine) {
    for (const char* name : {"CollisionInfo", "Proxy", "PlatformProxy", "CharacterProxy", "World", "ConvexHullGeom"})
        declareReferenceType(engine, name);
    for (const char* name : {"CollisionEvent", "Damping", "AutoDisable"})
        declareNoHandleType(engine, name);

    engine.RegisterTypedef("zCollisionGroupBitmask", "uint32");
    declareEnum(engine, "zProxyType",
                {{"PT_STATIC", PT_STATIC}, {"PT_DYNAMIC", PT_DYNAMIC}, {"PT_KINEMATIC", PT_KINEMATIC}});
    declareEnum(engine, "zCollisionEventType",
                {{"CET_COLLISION", CET_COLLISION},
                 {"CET_COLLIDING", CET_COLLIDING},
                 {"CET_COLLISION_ENDED", CET_COLLISION_ENDED}});
    declareJointTypes(engine);
    declareRagdollTypes(engine);
}

void registerPhysicsAPI(asIScriptEngine& engine) {
    registerProxies(engine);
    registerCharacter(engine);
    registerCollisionTypes(engine);
    registerWorld(engine);
    registerJointAPI(engine);
    registerRagdollAPI(engine);
}

} // namespace Zorvik

/*
 * Ties a rigid body to an entity, a world and a proxy type. Belonging to a `World` and having the
 * body in Bullet's world are separate states: `leaveWorld` and `registerWithWorld` change only the
 * second, and `setWorld` changes both. Changes that Bullet notices only when a body is added
 * happen between those two calls. The body is made by the first `set_type` with a real type, and
 * `destroyBody` gives it up.
 */
#include "physics/Proxy.h"

#include "core/Log.h"
#include "physics/BulletMath.h"
#include "physics/CollisionInfo.h"
#include "physics/Geom.h"
#include "physics/World.h"
#include "physics/joints/Joint.h"
#include "physics/zMotionState.h"
#include "scene/Object.h"
#include "scene/Scene.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

// A proxy's life, its type and its collisions. ProxyGeometry.cpp, ProxyMotion.cpp and ProxyPose.cpp have the rest.
namespace Zorvik {

namespace {

constexpr Observable::Priority PROXY_PRIORITY = 1;
// Bullet's default is 0.8, at which bodies that still creep along would fall asleep.
constexpr float LINEAR_SLEEP_THRESHOLD = 0.1f;

// Gives null if there is no owning object, scene or world, and `attachToEntity` then leaves the
// proxy without a world. Only the missing object is warned about.
World* worldOf(Entity& entity) {
    Entity* owner = entity.get_owner();
    if (!owner || owner->get_entityType() != ET_OBJECT) {
        logWarning("Entity is not (part of) and Object. Proxy will have no effect!");
        return nullptr;
    }
    // A script can give a plain entity the type of an object.
    const auto* object = dynamic_cast<Object*>(owner);
    Scene* scene = object ? object->get_scene() : nullptr;
    return scene ? scene->get_world() : nullptr;
}

void setCollisionFlag(btCollisionObject* object, int flag, bool isSet) {
    if (object)
        object->setCollisionFlags(isSet ? object->getCollisionFlags() | flag : object->getCollisionFlags() & ~flag);
}

void setBodyMass(btRigidBody& body, float mass, const Vector3& inertia) {
    body.setMassProps(mass, toBullet(inertia));
    // `setMassProps` changes only the inertia in the body's own frame; this carries it over to the
    // world's frame, which the solver uses.
    body.updateInertiaTensor();
}

} // namespace

Proxy::Proxy(zProxyType type) {
    // `type` starts as PT_NONE, so passing that returns at once and no body is made.
    Proxy::set_type(type);
}

Proxy::Proxy(const Proxy& source)
    : zRefBase(), zObserver(), collision(source.collision), colliding(source.colliding),
      collisionEnded(source.collisionEnded), offset(source.offset), followedScale(source.followedScale),
      group(source.group), collidesWith(source.collidesWith), mass(source.mass), localInertia(source.localInertia) {
    for (const SharedPtr<Geom>& geom : source.geoms) {
        // Each geometry points back to its one proxy, so copies can't share them.
        geoms.add(geom->clone());
        geoms.last()->proxy = this;
    }
    // Comes after the cloning, because it assembles the body's shape from `geoms`.
    Proxy::set_type(source.type);
    // Set only now, so that copying a proxy that isn't static doesn't log the static-only error
    // again.
    staticOnly = source.staticOnly;
    if (body)
        copySettings(source);
}

Proxy::~Proxy() {
    Proxy::destroyBody();
}

void Proxy::attachToEntity(Entity* newEntity, bool findWorld) {
    // Done while `entity` is still the old one, which `detachJoints` passes to each joint.
    if (newEntity != entity)
        detachJoints();
    if (entity)
        entity->removeObserver(this, Observable::Notification::Both);
    if (world)
        setWorld(nullptr);

    entity = newEntity;
    if (!entity)
        return;
    entity->addObserver(this, PROXY_PRIORITY, &Proxy::entityUpdated);
    // Comes before `setWorld`, so the body enters the new world at the entity's pose and not at an
    // earlier one.
    followEntity(Observable::UPDATE_ALL);
    if (World* home = findWorld ? worldOf(*entity) : nullptr)
        setWorld(home);
}

bool Proxy::setWorld(World* newWorld) {
    // Has to run while `world` is still the old one. If the world stays the same, the body is
    // merely taken out and added again.
    leaveWorld();
    if (world != newWorld) {
        if (world)
            world->eraseProxy(*this);
        world = newWorld;
        if (world)
            world->insertProxy(*this);
    }
    registerWithWorld();
    enlistForces();
    return true;
}

void Proxy::destroyBody() {
    // The order matters: joints and world let go of the body first, then the body goes before the
    // motion state and the shapes, to which it holds plain pointers.
    detachJoints();
    Proxy::setWorld(nullptr);
    body.reset();
    motionState.reset();
    placeholder.reset();
    clearGeoms();
}

void Proxy::addJoint(Joint* joint) {
    if (!joints.contains(joint))
        joints.add(joint);
}

void Proxy::removeJoint(Joint* joint) {
    joints.remove(joint);
}

// Goes on until the list is empty, so it ends only if `detachEntity` leads to `removeJoint`.
void Proxy::detachJoints() {
    // Each takes itself off the list.
    while (!joints.isEmpty())
        joints.last()->detachEntity(entity);
}

btCollisionObject* Proxy::getCollisionObject() const {
    return body.get();
}

void Proxy::leaveWorld() {
    // A body that is in Bullet's world implies that `world` is set, so one test covers both.
    if (body && body->isInWorld())
        world->getDynamicsWorld().removeRigidBody(body.get());
}

void Proxy::registerWithWorld() {
    if (!world || !body || body->isInWorld())
        return;
    // Read first, because adding the body can overwrite it.
    const int state = body->getActivationState();
    world->getDynamicsWorld().addRigidBody(body.get());
    // Bullet puts a kinematic body to sleep when it is added, and it would stop moving.
    if (body->isKinematicObject())
        body->forceActivationState(state);
}

void Proxy::set_type(zProxyType newType) {
    if (newType == type)
        return;
    // Only a complaint: the type changes all the same.
    if (staticOnly && newType != PT_STATIC)
        logError("This proxy can only be static, are you using static only geometries?");
    if (world)
        world->removePairsOf(*this);

    // Mass and flags decide how Bullet files a body when it is added, so it must be out while they
    // change.
    leaveWorld();
    type = newType;
    // Any other value is stored too, but a body that exists keeps the mass, flags and shape it
    // had.
    if (type >= PT_STATIC && type <= PT_KINEMATIC) {
        if (!body)
            createBody();
        applyTypeToBody();
        assembleShape();
    }
    registerWithWorld();
    wake();
}

void Proxy::createBody() {
    // Made before the body, whose constructor asks it for the first pose.
    motionState = std::make_unique<zMotionState>(*this);
    // Mass and shape are placeholders, which `set_type` replaces right afterwards.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, motionState.get(), nullptr);
    info.m_linearSleepingThreshold = LINEAR_SLEEP_THRESHOLD;
    body = std::make_unique<btRigidBody>(info);
    body->setUserPointer(this);
    autoDisable.enable();
}

void Proxy::applyTypeToBody() {
    if (type == PT_DYNAMIC)
        setBodyMass(*body, mass == 0.0f ? 1.0f : mass, localInertia);
    else
        setBodyMass(*body, 0.0f, {});
    setCollisionFlag(body.get(), btCollisionObject::CF_KINEMATIC_OBJECT, type == PT_KINEMATIC);
}

void Proxy::copySettings(const Proxy& source) {
    setCollisionFlag(body.get(), btCollisionObject::CF_NO_CONTACT_RESPONSE, !source.collisionResponseEnabled());
    body->setSleepingThresholds(source.autoDisable.getLinThreshold(), source.autoDisable.getAngThreshold());
    body->setDeactivationTime(source.body ? source.body->getDeactivationTime() : 0.0f);

    // `get_damping` isn't const, but the source is only read here.
    const Damping& sourceDamping = const_cast<Proxy&>(source).get_damping();
    body->setDamping(sourceDamping.getLinScale(), sourceDamping.getAngScale());
    body->setRestitution(source.get_bounciness());
    body->setFriction(source.get_friction());
    body->setRollingFriction(source.get_rollingFriction());
    body->setAngularFactor(toBullet(source.get_angularFactor()));
    body->setLinearFactor(toBullet(source.get_linearFactor()));
    // Only a gravity that replaces the world's is copied, so other copies stay subject to the
    // world they enter.
    if (!source.worldGravityEnabled())
        Proxy::set_gravity(source.get_gravity());
}

void Proxy::setMassProps(float newMass, const Vector3& inertia) {
    mass = newMass;
    localInertia = inertia;
    // The values are kept even so, and `applyTypeToBody` uses them once the type becomes dynamic.
    if (!body || type != PT_DYNAMIC)
        return;

    // Bullet takes a body of mass 0 for static, and sorts bodies into static and moving ones only when they are added.
    const bool changesSides = body->isInWorld() && body->isStaticObject() != (mass == 0.0f);
    // A change from 5 to 7 crosses no side, so the body stays in and keeps its contacts.
    if (changesSides)
        leaveWorld();
    setBodyMass(*body, mass, localInertia);
    if (changesSides) {
        registerWithWorld();
        wake();
    }
}

void Proxy::set_bounciness(float bounciness) {
    if (body)
        body->setRestitution(bounciness);
}

float Proxy::get_bounciness() const {
    return body ? body->getRestitution() : 0.0f;
}

void Proxy::set_friction(float friction) {
    if (body)
        body->setFriction(friction);
}

float Proxy::get_friction() const {
    return body ? body->getFriction() : 0.0f;
}

void Proxy::set_rollingFriction(float friction) {
    if (body)
        body->setRollingFriction(friction);
}

float Proxy::get_rollingFriction() const {
    return body ? body->getRollingFriction() : 0.0f;
}

void Proxy::enableCollisionResponse() {
    // Goes through the virtual getter and not `body`, so that it also reaches the object of a
    // subclass that has no rigid body.
    setCollisionFlag(getCollisionObject(), btCollisionObject::CF_NO_CONTACT_RESPONSE, false);
}

void Proxy::disableCollisionResponse() {
    setCollisionFlag(getCollisionObject(), btCollisionObject::CF_NO_CONTACT_RESPONSE, true);
}

bool Proxy::collisionResponseEnabled() const {
    const btCollisionObject* object = getCollisionObject();
    return object && object->hasContactResponse();
}

bool Proxy::isColliding() const {
    const btCollisionObject* object = getCollisionObject();
    return world && object && world->isColliding(*object, group, collidesWith);
}

void Proxy::fireCollision(const Proxy& other, CollisionInfo* info) {
    // `other` is read only for the arguments, before a listener runs that might destroy it.
    collision.fire(uint32_t{CET_COLLISION}, entity, other.entity, info);
}

void Proxy::fireColliding(const Proxy& other, CollisionInfo* info) {
    colliding.fire(uint32_t{CET_COLLIDING}, entity, other.entity, info);
}

// An override has to call this one, as `PlatformProxy` does, or the listeners hear nothing.
void Proxy::fireCollisionEnded(const Proxy& other) {
    collisionEnded.fire(uint32_t{CET_COLLISION_ENDED}, entity, other.entity);
}

} // namespace Zorvik

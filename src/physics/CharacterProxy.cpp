/*
 * Runs a character as a Bullet ghost object, which collides, and a kinematic controller, which
 * Bullet runs as an action. The two are made, replaced and destroyed together, and both have to be
 * in the dynamics world or both out of it. A change of the entity reaches the ghost through
 * `followEntity`, while walking, jumping and velocities go straight to the controller. A new
 * convex shape means a new pair, which inherits the tuning of the old one through `Settings`.
 * After `destroyBody` there is no controller, so methods that use it test for it first.
 */
#include "physics/CharacterProxy.h"

#include "core/Log.h"
#include "physics/BulletMath.h"
#include "physics/World.h"
#include "physics/zKinematicController.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace Zorvik {

namespace {

/// What a character keeps when it gets a new controller.
struct Settings {
    // Has to run while the old controller still exists. Walk direction and velocities are not
    // among the values, so motion does not pass to the next controller.
    [[nodiscard]] static Settings of(zKinematicController& controller) {
        return {controller.getUp(),
                controller.getGravity(),
                controller.getStepHeight(),
                controller.getJumpSpeed(),
                controller.getFallSpeed(),
                controller.getMaxSlope(),
                controller.getMaxPenetrationDepth(),
                controller.getLinearDamping(),
                controller.getAngularDamping()};
    }

    /// All but `up`, which the controller is made with.
    void applyTo(zKinematicController& controller) const {
        controller.setGravity(gravity);
        controller.setStepHeight(stepHeight);
        controller.setJumpSpeed(jumpSpeed);
        controller.setFallSpeed(terminalSpeed);
        controller.setMaxSlope(maxSlope);
        controller.setMaxPenetrationDepth(maxPenetration);
        controller.setLinearDamping(linearDamping);
        controller.setAngularDamping(angularDamping);
    }

    // These defaults serve the first controller, which the constructor makes; later ones copy
    // their predecessor. Gravity stays zero until a world or `set_gravity` supplies it.
    btVector3 up{0, 0, 1};
    btVector3 gravity{0, 0, 0};
    float stepHeight = 0.3f;
    float jumpSpeed = 10.0f;
    float terminalSpeed = 55.0f;
    // Kept in radians: 72 degrees become about 1.257.
    float maxSlope = toRadians(72.0f);
    float maxPenetration = 0.1f;
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
};

// Bullet doesn't count a compound as convex, even around one convex child, so the child is taken
// out before `setCollisionShape` tests it. The child's transform is lost, which is harmless as
// long as `prepareForGeom` places geometries at the identity. A compound with no child or with
// several comes back unchanged and is then refused.
btCollisionShape* unwrapSingleChild(btCollisionShape* shape) {
    auto* compound = shape->isCompound() ? static_cast<btCompoundShape*>(shape) : nullptr;
    return compound && compound->getNumChildShapes() == 1 ? compound->getChildShape(0) : shape;
}

} // namespace

float CharacterProxy::Damping::getLinScale() const {
    return controller() ? controller()->getLinearDamping() : 0.0f;
}

float CharacterProxy::Damping::getAngScale() const {
    return controller() ? controller()->getAngularDamping() : 0.0f;
}

void CharacterProxy::Damping::setScale(float linear, float angular) {
    if (!controller())
        return;
    controller()->setLinearDamping(linear);
    controller()->setAngularDamping(angular);
}

// Looked up on each call, because `createController` replaces the controller during the
// character's life and a kept pointer would dangle. The cast relies on the damping being made with
// a `CharacterProxy`.
zKinematicController* CharacterProxy::Damping::controller() const {
    return static_cast<CharacterProxy&>(proxy).controller.get();
}

// The sphere gives the character a ghost and a controller from the start, so the setters work
// before a geometry is added.
CharacterProxy::CharacterProxy() : defaultShape(std::make_unique<btSphereShape>(1.0f)) {
    createController(*defaultShape);
}

// The members would be destroyed anyway, but Bullet holds plain pointers to the ghost and the
// controller, so they must leave the world first.
CharacterProxy::~CharacterProxy() {
    CharacterProxy::destroyBody();
}

// Also returns false once the body is destroyed. `followWorldGravity` is cleared by `set_gravity`,
// so a character with its own gravity keeps it here.
bool CharacterProxy::setWorld(World* newWorld) {
    if (!controller || newWorld == getWorld())
        return false;
    Proxy::setWorld(newWorld);
    if (followWorldGravity)
        enableWorldGravity();
    return true;
}

// The order matters: Bullet lets go of both objects first, then the controller goes before the
// ghost that it was made with.
void CharacterProxy::destroyBody() {
    leaveWorld();
    controller.reset();
    ghost.reset();
    Proxy::destroyBody();
}

btCollisionObject* CharacterProxy::getCollisionObject() const {
    return ghost.get();
}

// The broadphase handle tells whether the ghost is in a world: Bullet sets it on adding the object
// and clears it on removal. That makes a repeated call harmless. `getWorld` must still give the
// world that the ghost is in.
void CharacterProxy::leaveWorld() {
    if (!ghost || !ghost->getBroadphaseHandle())
        return;
    getWorld()->getDynamicsWorld().removeCollisionObject(ghost.get());
    getWorld()->getDynamicsWorld().removeAction(controller.get());
}

void CharacterProxy::registerWithWorld() {
    // With a handle the ghost is already registered, and adding it twice would break Bullet's
    // bookkeeping.
    if (!getWorld() || !ghost || ghost->getBroadphaseHandle())
        return;
    // The controller's sweeps do heed Bullet's own group and mask, so these admit every body.
    getWorld()->getDynamicsWorld().addCollisionObject(
        ghost.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::DefaultFilter | btBroadphaseProxy::StaticFilter);
    // Bullet updates its actions in each simulation step, which is what drives the controller.
    getWorld()->getDynamicsWorld().addAction(controller.get());
}

// Null brings back the default sphere. A shape that isn't convex is logged and changes nothing.
// The shape already in use is left alone too, since a new controller would lose the current
// motion.
void CharacterProxy::setCollisionShape(btCollisionShape* shape) {
    if (!controller)
        return;
    shape = shape ? unwrapSingleChild(shape) : defaultShape.get();
    if (!shape->isConvex())
        logError("Geometry is not convex, only convex geometries are allowed for character controllers");
    else if (shape != ghost->getCollisionShape())
        createController(static_cast<btConvexShape&>(*shape));
}

void CharacterProxy::createController(btConvexShape& shape) {
    // Read before anything is replaced, as the old controller is destroyed further down.
    const Settings settings = controller ? Settings::of(*controller) : Settings();
    ghost = std::make_unique<btPairCachingGhostObject>();
    ghost->setCollisionShape(&shape);
    // Replaces all flags, including the static one that Bullet gives to a new collision object.
    ghost->setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
    // `proxyOf` turns the untyped pointer back into a `Proxy*`, so exactly that type must go in. A
    // plain `this` could have another address if the base isn't at the start of the object.
    ghost->setUserPointer(static_cast<Proxy*>(this));
    controller = std::make_unique<zKinematicController>(*this, *ghost, shape, settings.up);
    // A new ghost stands at the origin, so it is moved to the entity at once. This must follow the
    // making of the controller, whose up axis it sets from the entity's rotation.
    followEntity(Observable::UPDATE_ROTATION | Observable::UPDATE_POSITION);
    settings.applyTo(*controller);
}

// The warnings don't stop the new geometry: the former one is removed, and the identity is
// returned whatever was asked for. A sphere added at (0, 0, 2) after a box thus replaces the box
// and sits at the character's origin.
Transform CharacterProxy::prepareForGeom(const Transform& at) {
    if (!getGeoms().isEmpty())
        logWarning("Unsupported: Compound geometry in character proxy, only convex geometries are allowed. "
                   "Overwriting existing geometry.");
    if (!at.isIdentity())
        logWarning("Unsupported: Geometry offsets in character proxy.");
    clearGeoms();
    return Transform::IDENTITY;
}

void CharacterProxy::addTriangleMesh(const MeshSource& /*source*/, const Transform& /*at*/) {
    logWarning("Unsupported: Triangle mesh geometry in character proxy, only convex geometries are allowed.");
}

void CharacterProxy::addPlane(const Vector3& /*normal*/, float /*distance*/) {
    logWarning("Unsupported: Plane geometry in character proxy.");
}

void CharacterProxy::followEntity(Observable::UpdateType change) {
    if (!getEntity() || !ghost) {
        Proxy::followEntity(change);
        return;
    }

    btTransform pose = ghost->getWorldTransform();
    applyEntityTransform(pose, change);
    ghost->setWorldTransform(pose);
    // Column 2 of the basis is the entity's own Z axis in the world. After a turn of 90 degrees
    // about X, up becomes (0, -1, 0).
    if (change & Observable::UPDATE_ROTATION)
        controller->overwriteUp(pose.getBasis().getColumn(2));
    if (change & Observable::UPDATE_SCALE)
        followScale();
    // A ray must find the character in its new place before the next step.
    if (ghost->getBroadphaseHandle())
        getWorld()->getDynamicsWorld().updateSingleAabb(ghost.get());
}

// A vector of almost no length has no direction and is ignored, so the present up axis stays.
void CharacterProxy::set_up(const Vector3& up) {
    if (controller && !toBullet(up).fuzzyZero())
        controller->setUp(toBullet(up));
}

Vector3 CharacterProxy::get_up() const {
    return controller ? fromBullet(controller->getUp()) : Vector3::UNIT_Z;
}

void CharacterProxy::set_stepheight(float height) {
    if (controller)
        controller->setStepHeight(height);
}

float CharacterProxy::get_stepheight() const {
    return controller ? controller->getStepHeight() : 0.0f;
}

void CharacterProxy::set_jumpspeed(float speed) {
    if (controller)
        controller->setJumpSpeed(speed);
}

float CharacterProxy::get_jumpspeed() const {
    return controller ? controller->getJumpSpeed() : 0.0f;
}

void CharacterProxy::set_terminalspeed(float speed) {
    if (controller)
        controller->setFallSpeed(speed);
}

float CharacterProxy::get_terminalspeed() const {
    return controller ? controller->getFallSpeed() : 0.0f;
}

// In radians, since the angle goes to the controller without conversion, like the default.
void CharacterProxy::set_maxslope(float angle) {
    if (controller)
        controller->setMaxSlope(angle);
}

float CharacterProxy::get_maxslope() const {
    return controller ? controller->getMaxSlope() : 0.0f;
}

void CharacterProxy::set_maxpenetration(float depth) {
    if (controller)
        controller->setMaxPenetrationDepth(depth);
}

float CharacterProxy::get_maxpenetration() const {
    return controller ? controller->getMaxPenetrationDepth() : 0.0f;
}

bool CharacterProxy::onGround() const {
    return controller && controller->onGround();
}

void CharacterProxy::jump(const Vector3& velocity) {
    if (controller)
        controller->jump(toBullet(velocity));
}

// Sets the walk direction, where `set_linVel` sets the controller's velocity. Both also store the
// value in the base, from which `get_linVel` answers once the controller is gone.
void CharacterProxy::move(const Vector3& velocity) {
    Proxy::set_linVel(velocity);
    if (controller)
        controller->setWalkDirection(toBullet(velocity));
}

void CharacterProxy::set_linVel(const Vector3& velocity) {
    Proxy::set_linVel(velocity);
    if (controller)
        controller->setLinearVelocity(toBullet(velocity));
}

Vector3 CharacterProxy::get_linVel() const {
    return controller ? fromBullet(controller->getLinearVelocity()) : Proxy::get_linVel();
}

void CharacterProxy::set_angVel(const Vector3& velocity) {
    Proxy::set_angVel(velocity);
    if (controller)
        controller->setAngularVelocity(toBullet(velocity));
}

Vector3 CharacterProxy::get_angVel() const {
    return controller ? fromBullet(controller->getAngularVelocity()) : Proxy::get_angVel();
}

void CharacterProxy::set_gravity(const Vector3& gravity) {
    if (!controller)
        return;
    // Keeps `setWorld` from replacing this gravity with that of the next world.
    followWorldGravity = false;
    controller->setGravity(toBullet(gravity));
}

Vector3 CharacterProxy::get_gravity() const {
    return controller ? fromBullet(controller->getGravity()) : Vector3();
}

} // namespace Zorvik

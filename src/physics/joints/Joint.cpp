/*
 * Manages the life of a Bullet constraint between two entities. `rebuild` looks up the entities'
 * present proxies and bodies and has the subclass create the constraint; `prepareStep` then adds
 * it to the dynamics world or takes it out, as the bodies allow. `isSimulated` records whether
 * Bullet holds the constraint, which must be removed there before it is destroyed. An entity that
 * goes away arrives at `detachEntity`, which rebuilds for the one that is left or, with none left,
 * detaches the joint from its world.
 */
#include "physics/joints/Joint.h"

#include "core/Log.h"
#include "physics/Proxy.h"
#include "physics/World.h"
#include "scene/Entity.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace Zorvik {

namespace {

constexpr Observable::Priority OBSERVER_PRIORITY = 1;

void dropContacts(btDynamicsWorld& world, btRigidBody& a, btRigidBody& b) {
    // A body outside the world has no broadphase handle to look up. That includes the fixed body
    // that Bullet puts at the other end of a constraint with one body.
    if (!a.isInWorld() || !b.isInWorld())
        return;
    btOverlappingPairCache& pairs = *world.getPairCache();
    // Bullet has a pair just while the bounding boxes overlap. Cleaning it frees its collision
    // algorithm along with the contacts, but leaves the pair in the cache.
    if (btBroadphasePair* pair = pairs.findPair(a.getBroadphaseHandle(), b.getBroadphaseHandle()))
        pairs.cleanOverlappingPair(*pair, world.getDispatcher());
}

} // namespace

Joint::Joint(World& world, Entity& a, Entity& b, bool connectedCollisions)
    : world(&world), attachments{{&a, a.get_scale()}, {&b, b.get_scale()}}, connectedCollisions(connectedCollisions) {
    if (&a == &b)
        logError("Joint connected twice to one body. Joint will have no effect");
    // The attachments hold plain pointers, so the joint has to hear of an entity's end in order to
    // let go of it.
    a.addDestructionObserver(this, OBSERVER_PRIORITY, &Joint::detachEntity);
    b.addDestructionObserver(this, OBSERVER_PRIORITY, &Joint::detachEntity);
}

// The world holds a joint until it is detached, so nothing is left to undo.
Joint::~Joint() = default;

void Joint::setBreakingThreshold(float impulse) {
    if (constraint)
        constraint->setBreakingImpulseThreshold(impulse);
}

float Joint::getBreakingThreshold() const {
    return constraint ? constraint->getBreakingImpulseThreshold() : 0.0f;
}

void Joint::enable() {
    if (constraint)
        constraint->setEnabled(true);
}

void Joint::disable() {
    if (constraint)
        constraint->setEnabled(false);
}

bool Joint::enabled() const {
    return constraint && constraint->isEnabled();
}

void Joint::rebuild() {
    // Bullet keeps a plain pointer to the constraint, so it must leave the simulation before the
    // reset destroys it.
    removeFromSimulation();
    constraint.reset();

    for (Attachment& attachment : attachments) {
        // An entity goes on holding a proxy that has since been given to another.
        Proxy* proxy = attachment.entity ? attachment.entity->get_proxy() : nullptr;
        attachment.proxy = proxy && proxy->getEntity() == attachment.entity ? proxy : nullptr;
        attachment.body = attachment.proxy ? attachment.proxy->getBody() : nullptr;
        // Registers even with a proxy that has no body yet.
        if (attachment.proxy)
            attachment.proxy->addJoint(this);
    }
    // Subclasses fall back on the second body when the first is null, so at least one must exist.
    // The result may still be null, as for a gear with one body.
    if (hasBody(A) || hasBody(B))
        constraint = createConstraint(attachments[A].body, attachments[B].body);
}

void Joint::detachEntity(const void* entity) {
    // Letting go of the entity or the world may drop the last reference to this joint, which must
    // live until the method ends.
    const SharedPtr<Joint> keepAlive(this);
    for (Attachment& attachment : attachments) {
        if (attachment.entity == entity)
            forget(attachment);
    }
    if (hasEntity(A) || hasEntity(B))
        rebuild();
    else
        detach();
}

void Joint::detach() {
    const SharedPtr<Joint> keepAlive(this);
    removeFromSimulation();
    constraint.reset();
    for (Attachment& attachment : attachments)
        forget(attachment);
    // The pointer is emptied before the call, so a repeated `detach` does not release the joint
    // twice.
    if (world)
        std::exchange(world, nullptr)->releaseJoint(*this);
}

// Repeating this without a change in the bodies does nothing. The constraint goes back in by
// itself once `canSimulate` holds again.
void Joint::prepareStep() {
    if (!canSimulate())
        removeFromSimulation();
    else if (!isSimulated)
        addToSimulation();
}

Transform Joint::bodyFrameOfPoint(Side side, const Vector3& point) const {
    const Entity* entity = attachments[side].entity;
    if (!entity)
        return {};
    // Scale is left out: for an unturned entity at (5, 0, 0), the point (7, 0, 0) gives (2, 0, 0)
    // at any scale. The rotation is the inverse of the entity's, which lines the frame up with the
    // world's axes.
    return Transform(entity->get_quaternion(), entity->get_position()).inverse() * Transform(Quaternion(), point);
}

Vector3 Joint::getScaleRatio(Side side) const {
    const Attachment& attachment = attachments[side];
    if (!attachment.entity)
        return Vector3::ONE;
    Vector3 ratio = attachment.entity->get_scale() / attachment.scale;
    for (uint32_t axis = 0; axis < 3; ++axis) {
        // Zero, infinity and NaN become 1, so callers can divide by a ratio. A scale that went
        // from 2 to 3 gives 1.5, and one that went from 0 to 3 gives 1.
        if (!std::isnormal(ratio[axis]))
            ratio[axis] = 1.0f;
    }
    return ratio;
}

void Joint::attachPivot(Side side, const Vector3& pivot) {
    attachments[side].pivot = bodyFrameOfPoint(side, pivot).get_position();
}

Vector3 Joint::getScaledPivot(Side side) const {
    const Entity* entity = attachments[side].entity;
    if (!entity)
        return {};
    // The offset is scaled along the entity's own axes before it is turned. For an unturned entity
    // at (5, 0, 0), an offset of (2, 0, 0) and a doubled scale give (9, 0, 0).
    return entity->get_position() + entity->get_quaternion().rotVector3(getScaleRatio(side) * attachments[side].pivot);
}

bool Joint::canSimulate() const {
    if (!constraint)
        return false;
    for (const Attachment& attachment : attachments) {
        btRigidBody* body = attachment.body;
        // A null body stands for the world's end and never keeps the joint out.
        if (!body || (body->isInWorld() && attachment.proxy->getWorld() == world))
            continue;
        // A dynamic body that is absent from this world would not be moved by the step, so the
        // joint waits for it. A static or kinematic one can serve as an anchor from outside.
        if (!body->isStaticOrKinematicObject())
            return false;
        // Bullet clears this only for the bodies that it holds, and would solve the constraint in the wrong island.
        body->setIslandTag(-1);
    }
    return true;
}

void Joint::forget(Attachment& attachment) {
    attachment.body = nullptr;
    // Each pointer is emptied before the call that uses it, so a call that comes back here finds
    // nothing more to undo.
    if (Proxy* proxy = std::exchange(attachment.proxy, nullptr))
        proxy->removeJoint(this);
    if (Entity* entity = std::exchange(attachment.entity, nullptr))
        entity->removeObserver(this, Notification::Destruction);
}

void Joint::addToSimulation() {
    btDynamicsWorld& dynamicsWorld = world->getDynamicsWorld();
    // Bullet's flag asks whether to disable collisions between the two bodies, hence the negation.
    dynamicsWorld.addConstraint(constraint.get(), !connectedCollisions);
    isSimulated = true;

    // Bullet stops looking at the pair, but would go on solving the contacts that it last found there.
    if (!connectedCollisions)
        dropContacts(dynamicsWorld, constraint->getRigidBodyA(), constraint->getRigidBodyB());
}

void Joint::removeFromSimulation() {
    // Does nothing unless Bullet holds the constraint, and so doesn't touch `world` once `detach`
    // has cleared it.
    if (std::exchange(isSimulated, false))
        world->getDynamicsWorld().removeConstraint(constraint.get());
}

} // namespace Zorvik

/*
 * Moves entities and reports each move, and ties an entity to its physics proxy and its link. The
 * setters for single components edit a copy of the transform and pass it to place, which stores it
 * and notifies. Velocities are forwarded to the proxy while one is held.
 */
#include "scene/Entity.h"

#include "physics/Proxy.h"
#include "scene/Link.h"

namespace Zorvik {

void copyParts(const Transform& from, Transform& to, Observable::UpdateType parts) {
    if (parts & Observable::UPDATE_ROTATION)
        to.setRotation(from.get_quaternion());
    if (parts & Observable::UPDATE_POSITION)
        to.setPosition(from.get_position());
    if (parts & Observable::UPDATE_SCALE)
        to.setScale(from.get_scale());
}

Entity::Entity(zEntityType type) : entityType(type) {}

// The new proxy is a copy attached to this entity, so the two entities never share one through
// this constructor.
Entity::Entity(const Entity& other, bool copyProxy) : entityType(other.entityType), xForm(other.xForm) {
    if (!copyProxy || !other.proxy)
        return;
    proxy = new Proxy(*other.proxy);
    proxy->attachToEntity(this, false);
}

// Others may still hold the proxy, so it must forget this entity before the entity is gone.
Entity::~Entity() {
    detachProxy();
}

Vector3 Entity::get_direction() const {
    return get_quaternion().rotVector3(Vector3::UNIT_Y);
}

void Entity::set_xForm(const Transform& transform) {
    place(transform, UPDATE_ALL);
}

// The transform is stored before the notification, so whoever reacts to it reads the new
// placement.
void Entity::place(const Transform& transform, UpdateType change) {
    xForm = transform;
    notify(change);
}

// Working on a copy leaves xForm at the old placement until place runs, so an override of place
// can still compare the two.
template <class Edit>
void Entity::placeEdited(UpdateType change, Edit edit) {
    Transform next = xForm;
    edit(next);
    place(next, change);
}

void Entity::setRotation(const Quaternion& rotation) {
    placeEdited(UPDATE_ROTATION, [&](Transform& next) { next.setRotation(rotation); });
}

void Entity::setRotation(const Vector3& axis, float angle) {
    setRotation(Quaternion(axis, angle));
}

// This goes straight to place and not through the virtual setRotation, so an override of
// setRotation doesn't see it. The same holds for relRotate.
void Entity::rotate(const Quaternion& rotation) {
    placeEdited(UPDATE_ROTATION, [&](Transform& next) { next.rotate(rotation); });
}

void Entity::rotate(const Vector3& axis, float angle) {
    rotate(Quaternion(axis, angle));
}

void Entity::relRotate(const Quaternion& rotation) {
    placeEdited(UPDATE_ROTATION, [&](Transform& next) { next.relRotate(rotation); });
}

void Entity::relRotate(const Vector3& axis, float angle) {
    relRotate(Quaternion(axis, angle));
}

void Entity::setPosition(const Vector3& position) {
    placeEdited(UPDATE_POSITION, [&](Transform& next) { next.setPosition(position); });
}

void Entity::translate(const Vector3& offset) {
    placeEdited(UPDATE_POSITION, [&](Transform& next) { next.translate(offset); });
}

void Entity::relTranslate(const Vector3& offset) {
    placeEdited(UPDATE_POSITION, [&](Transform& next) { next.relTranslate(offset); });
}

void Entity::setScale(const Vector3& scale) {
    placeEdited(UPDATE_SCALE, [&](Transform& next) { next.setScale(scale); });
}

void Entity::applyScale(const Vector3& factors) {
    placeEdited(UPDATE_SCALE, [&](Transform& next) { next.applyScale(factors); });
}

// Observers are notified twice: by setRotation with UPDATE_ROTATION, then here with UPDATE_ALL.
void Entity::lookAt(const Entity* target, const Vector3& up) {
    if (!target)
        return;
    setRotation(Quaternion(target->get_position() - get_position(), up));
    notify(UPDATE_ALL);
}

Vector3 Entity::get_linVel() const {
    return proxy ? proxy->get_linVel() : linVel;
}

// The entity's own field stays untouched while a proxy is held, so its earlier value shows again
// once the proxy is removed.
void Entity::set_linVel(const Vector3& velocity) {
    if (proxy)
        proxy->set_linVel(velocity);
    else
        linVel = velocity;
}

Vector3 Entity::get_angVel() const {
    return proxy ? proxy->get_angVel() : angVel;
}

void Entity::set_angVel(const Vector3& velocity) {
    if (proxy)
        proxy->set_angVel(velocity);
    else
        angVel = velocity;
}

void Entity::set_proxy(Proxy* newProxy) {
    // This must come before the exchange, because detachProxy works on the member. Setting the
    // same proxy again skips it and only attaches anew.
    if (proxy != newProxy)
        detachProxy();
    // The old one goes last: releasing its listeners may run script code.
    const SharedPtr<Proxy> replaced = std::exchange(proxy, newProxy);
    if (proxy)
        proxy->attachToEntity(this, true);
}

void Entity::detachProxy() {
    // A proxy given to entity A and later to B now names B, so A must leave it alone when A is
    // destroyed or gets another.
    if (proxy && proxy->getEntity() == this)
        proxy->attachToEntity(nullptr, true);
}

Link* Entity::get_link() {
    if (!link)
        link = new Link(this);
    return link.get();
}

void Entity::set_link(Link* newLink) {
    link = newLink;
}

} // namespace Zorvik

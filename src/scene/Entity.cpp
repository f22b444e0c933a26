#include "scene/Entity.h"

#include "scene/Link.h"

namespace Zorvik {

Entity::Entity(zEntityType type) : entityType(type) {}

Entity::Entity(const Entity& other, bool /*copyProxy*/) : entityType(other.entityType), xForm(other.xForm) {}

Entity::~Entity() = default;

Vector3 Entity::get_direction() const {
    return get_quaternion().rotVector3(Vector3::UNIT_Y);
}

void Entity::set_xForm(const Transform& transform) {
    xForm = transform;
    notify(UPDATE_ALL);
}

void Entity::setRotation(const Quaternion& rotation) {
    xForm.setRotation(rotation);
    notify(UPDATE_ROTATION);
}

void Entity::setRotation(const Vector3& axis, float angle) {
    xForm.setRotation(axis, angle);
    notify(UPDATE_ROTATION);
}

void Entity::rotate(const Quaternion& rotation) {
    xForm.rotate(rotation);
    notify(UPDATE_ROTATION);
}

void Entity::rotate(const Vector3& axis, float angle) {
    rotate(Quaternion(axis, angle));
}

void Entity::relRotate(const Quaternion& rotation) {
    xForm.relRotate(rotation);
    notify(UPDATE_ROTATION);
}

void Entity::relRotate(const Vector3& axis, float angle) {
    relRotate(Quaternion(axis, angle));
}

void Entity::setPosition(const Vector3& position) {
    xForm.setPosition(position);
    notify(UPDATE_POSITION);
}

void Entity::translate(const Vector3& offset) {
    xForm.translate(offset);
    notify(UPDATE_POSITION);
}

void Entity::relTranslate(const Vector3& offset) {
    xForm.relTranslate(offset);
    notify(UPDATE_POSITION);
}

void Entity::setScale(const Vector3& scale) {
    xForm.setScale(scale);
    notify(UPDATE_SCALE);
}

void Entity::applyScale(const Vector3& factors) {
    xForm.applyScale(factors);
    notify(UPDATE_SCALE);
}

void Entity::lookAt(const Entity* target, const Vector3& up) {
    if (!target)
        return;
    setRotation(Quaternion(target->get_position() - get_position(), up));
    notify(UPDATE_ALL);
}

Vector3 Entity::get_linVel() const {
    return linVel;
}

void Entity::set_linVel(const Vector3& velocity) {
    linVel = velocity;
}

Vector3 Entity::get_angVel() const {
    return angVel;
}

void Entity::set_angVel(const Vector3& velocity) {
    angVel = velocity;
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

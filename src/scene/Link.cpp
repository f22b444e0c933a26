/*
 * Moves linked entities along with their owner. The constructor observes the owner for changes and
 * for its destruction. A change runs `ownerChanged`, which lets `follow` work out each living
 * child's transform, write the masked components and notify the child, so that links owned by the
 * child react within the same call. Entries whose entity is gone are dropped as the list is
 * walked.
 */
#include "scene/Link.h"

#include "core/Log.h"
#include "physics/Proxy.h"
#include "scene/Entity.h"

namespace Zorvik {

namespace {

constexpr Observable::Priority LINK_PRIORITY = 1;

/// An entity with a body is shown a little behind it, and would lose that much each time it is carried.
Transform latestPose(const Entity& entity) {
    const Proxy* proxy = entity.get_proxy();
    // A proxy that reports another entity does not place this one, so the stored transform counts.
    if (!proxy || proxy->getEntity() != &entity)
        return entity.get_xForm();
    const Transform& offset = proxy->get_offset();
    // With the body at x = 10 and an offset of x = 2, the entity's position is x = 8.
    return {offset.get_quaternion() * proxy->getBodyRotation(), proxy->getBodyPosition() - offset.get_position()};
}

/// Where `child` ends up if it is carried rigidly by an owner that goes from `before` to `after`. Its velocity turns
/// with it.
Transform carry(Entity& child, const Transform& before, const Transform& after) {
    const Transform current = latestPose(child);
    // The rotation that leads from `before` to `after`. If the owner goes from x = 10 to x = 15
    // without turning, this is no turn, and a child at x = 12 ends at 15 + (12 - 10) = 17.
    const Quaternion turn = after.get_quaternion() * before.get_quaternion().inverse();
    child.set_linVel(turn.rotVector3(child.get_linVel()));
    return {turn * current.get_quaternion(),
            after.get_position() + turn.rotVector3(current.get_position() - before.get_position()), after.get_scale()};
}

} // namespace

Link::Link(Entity* owner) : owner(owner) {
    if (!owner)
        return;
    owner->addObserver(this, LINK_PRIORITY, &Link::ownerChanged);
    owner->addDestructionObserver(this, LINK_PRIORITY, &Link::ownerDestroyed);
}

Link::~Link() {
    clear();
}

void Link::add(Entity* child, zLinkMode mode, zLinkTransformMask mask) {
    if (!child || !owner || child == owner)
        return;
    if (const uint32_t index = find(child); index < children.count())
        return;

    const auto bits = static_cast<Observable::UpdateType>(mask);
    // For `LM_RELATIVE` the owner's present transform is stored as the start of the first carry.
    children.add({child, mode == LM_CHILD ? child->get_xForm() : maskedTransform(bits), mode, bits});
    // Goes through the owner's notification, so its other observers hear of it too.
    if (mode != LM_RELATIVE)
        owner->notify(bits);
}

void Link::remove(const Entity* child) {
    children.removeAt(find(child));
}

Entity* Link::get(uint32_t index) const {
    if (index >= children.count()) {
        logError("Array index out of range!");
        return nullptr;
    }
    return children[index].entity.get();
}

void Link::clear() {
    // After `ownerDestroyed` the owner is null, so the destructor does not touch it again.
    if (!owner)
        return;
    children.clear();
    owner->removeObserver(this, Observable::Notification::Both);
}

void Link::ownerChanged(const void* /*observable*/, Observable::UpdateType /*change*/) {
    // In a cycle of links the change comes back here.
    if (propagating)
        return;

    propagating = true;
    // Backwards, because `removeAt` puts the last entry into the gap: if entry 1 of 4 is dropped,
    // entry 3 takes its place and has been handled already.
    for (uint32_t i = children.count(); i-- > 0;) {
        if (Entity* child = children[i].entity.get())
            follow(children[i], *child);
        else
            children.removeAt(i);
    }
    propagating = false;
}

void Link::ownerDestroyed(const void* /*observable*/) {
    clear();
    owner = nullptr;
}

void Link::follow(Child& record, Entity& child) const {
    const Transform ownerPlace = maskedTransform(record.mask);
    if (record.mode == LM_CHILD) {
        // The owner's transform is masked before the product, so with `LT_TRANSLATION` alone a
        // turn of the owner does not swing the child around it.
        copyParts(ownerPlace * record.relative, child.editXForm(), record.mask);
    } else if (record.mode == LM_RELATIVE) {
        copyParts(carry(child, record.relative, ownerPlace), child.editXForm(), record.mask);
        // The next carry starts from here; otherwise this move would be applied again with the
        // next one.
        record.relative = ownerPlace;
    } else {
        copyParts(ownerPlace, child.editXForm(), record.mask);
    }
    child.notify(record.mask);
}

Transform Link::maskedTransform(Observable::UpdateType mask) const {
    Transform masked;
    copyParts(owner->get_xForm(), masked, mask);
    return masked;
}

// Going backwards, a removal never shifts an entry still to be visited. On a miss the result is
// the count after the removals.
uint32_t Link::find(const Entity* child) {
    for (uint32_t i = children.count(); i-- > 0;) {
        const Entity* linked = children[i].entity.get();
        if (!linked)
            children.removeAt(i);
        else if (linked == child)
            return i;
    }
    return children.count();
}

} // namespace Zorvik

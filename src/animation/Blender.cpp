/*
 * Blends the poses of several sources into one local pose for an entity and writes it out. `add`
 * gathers the sources of a step, `resolve` turns them into the current pose and keeps the one
 * before, and `interpolate` or `apply` puts a pose under its parent, with an optional offset in
 * between. Only parts that a source drives or the offset moves are written, and the entity's
 * observers are told which.
 */
#include "animation/Blender.h"

#include "animation/Bezier.h"
#include "core/math/Collapsed.h"
#include "scene/Entity.h"

namespace Zorvik {

namespace {

constexpr Observable::UpdateType ROTATION = Observable::UPDATE_ROTATION;
constexpr Observable::UpdateType POSITION = Observable::UPDATE_POSITION;
constexpr Observable::UpdateType SCALE = Observable::UPDATE_SCALE;

/// The parts in which an offset moves an entity that no source drives.
Observable::UpdateType partsMovedBy(const Transform& offset) {
    // A scale of 1, 1, 1 has the squared length 3. With 2, 1, 1 it is 6, and the scale counts as
    // moved.
    const bool scales = !nearlyEqual(offset.get_scale().length2(), 3.0f);
    return (offset.get_position().isZero() ? 0 : POSITION) | (scales ? SCALE : 0);
}

} // namespace

void Blender::add(const Quaternion& rotation, const Vector3& position, const Vector3& scale, float sourceWeight,
                  UpdateType parts) {
    // Positions are summed here and divided in `resolve`: two sources of weight 1 at x = 2 and x =
    // 4 give 3.
    if (parts & POSITION)
        accumulated.position += position;
    if (parts & ROTATION) {
        // A source of weight 1 replaces the rotation gathered so far. A lighter one turns it part
        // of the way, and `resolve` then normalizes the result.
        accumulated.unitRotation = sourceWeight == 1.0f;
        accumulated.rotation = sourceWeight == 1.0f ? rotation : accumulated.rotation.slerp(rotation, sourceWeight);
    }
    if (parts & SCALE)
        accumulated.scale *= sourceWeight * scale;
    accumulated.weight += sourceWeight;
    accumulated.parts |= parts;
    flags |= parts;
}

void Blender::resolve() {
    // Done even if nothing was added: both poses are then equal, and interpolation stands still.
    previous = current;
    moving = nearlyEqual(accumulated.weight, 0.0f) ? 0 : accumulated.parts;
    if (moving & POSITION)
        current.position = accumulated.position / accumulated.weight;
    if (moving & ROTATION)
        current.rotation = accumulated.unitRotation ? accumulated.rotation : accumulated.rotation.normalized();
    if (moving & SCALE)
        current.scale = accumulated.scale;
    reset();
}

void Blender::reset() {
    accumulated = {};
}

Transform Blender::Pose::under(const Transform& parent) const {
    const Quaternion& parentRotation = parent.get_quaternion();
    // A parent at x = 10 with scale 2 and no rotation puts a local x = 1 at 12.
    return {parentRotation * rotation, parent.get_position() + parent.get_scale() * parentRotation.rotVector3(position),
            parent.get_scale() * scale};
}

Blender::UpdateType Blender::apply(Entity& owner, const Transform& local, const Transform& parent,
                                   const zObserver* skipObserver) {
    return applyPose(owner, local, parent, skipObserver);
}

Blender::UpdateType Blender::applyPose(Entity& owner, const Pose& local, const Transform& parent,
                                       const zObserver* skipObserver) {
    // Stored without the offset, which `offsetTo` and `getLocalPose` combine with it.
    applied = local;
    const UpdateType driven = flags & (ROTATION | POSITION | SCALE);
    settleFlags();
    if (!hasOffset)
        return driven == 0 ? 0 : write(owner, local.under(parent), driven, skipObserver);
    const Transform offsetTransform = offset.toTransform();
    return write(owner, parent * (offsetTransform * local.toTransform()), driven | partsMovedBy(offsetTransform),
                 skipObserver);
}

Blender::UpdateType Blender::write(Entity& owner, const Transform& pose, UpdateType parts,
                                   const zObserver* skipObserver) {
    if (parts == 0)
        return 0;
    // The rotation of a product is already normalized.
    if ((parts & (ROTATION | POSITION | SCALE)) == (ROTATION | POSITION | SCALE))
        owner.editXForm() = pose;
    else
        copyParts(pose, owner.editXForm(), parts);
    owner.notifyOthers(skipObserver, parts);
    return parts;
}

Blender::UpdateType Blender::interpolate(Entity& owner, float alpha, const Transform& parent) {
    if (nearlyEqual(alpha, 0.0f))
        return 0;
    if (alpha == 1.0f)
        return applyPose(owner, current, parent, nullptr);
    Pose between = current;
    between.rotation = previous.rotation.nlerp(current.rotation, alpha);
    between.position = bezier(alpha, previous.position, current.position);
    between.scale = bezier(alpha, previous.scale, current.scale);
    return applyPose(owner, between, parent, nullptr);
}

void Blender::offsetTo(const Transform& local) {
    const Transform appliedTransform = applied.toTransform();
    // Such a pose can't be inverted, so the previous offset stays in force.
    if (isCollapsed(appliedTransform))
        return;
    // Chosen so that the offset times the applied pose gives `local`. With x = 3 applied and x = 5
    // wanted, the offset is 2, and a later pose at 4 lands at 6.
    offset = local * appliedTransform.inverse();
    hasOffset = true;
}

Transform Blender::getLocalPose() const {
    return hasOffset ? offset.toTransform() * applied.toTransform() : applied.toTransform();
}

} // namespace Zorvik

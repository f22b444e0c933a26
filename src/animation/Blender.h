#pragma once

#include "core/Observable.h"
#include "core/math/Transform.h"

namespace Zorvik {

class Entity;

/// Merges what several sources want of one entity's transform. The cycle is any number of `add` calls and one
/// `resolve` for each simulation step, and one `interpolate` or `apply` for each presented frame.
///
/// The entity is given to the calls that write it, so a blender never outlives something that it points to.
class Blender {
public:
    using UpdateType = Observable::UpdateType;

    /// `pose` is the entity's present place under its parent.
    explicit Blender(const Transform& pose = Transform::IDENTITY) : previous(pose), current(pose), applied(pose) {}

    /// Takes the named parts of one source. Positions are summed as they are and then divided by the total weight;
    /// the rotation so far is turned towards this one by the weight; weighted scales are multiplied.
    void add(const Transform& source, float sourceWeight, UpdateType parts) {
        add(source.get_quaternion(), source.get_position(), source.get_scale(), sourceWeight, parts);
        if (parts & Observable::UPDATE_ROTATION)
            accumulated.unitRotation = false;
    }
    /// The same for the parts of a transform. `rotation` is of unit length.
    void add(const Quaternion& rotation, const Vector3& position, const Vector3& scale, float sourceWeight,
             UpdateType parts);

    /// Turns what was added into the new target. The old target becomes the start of the interpolation.
    void resolve();

    /// Drops what was added since the last `resolve`. The parts that it named are still written.
    void reset();

    /// Writes the driven parts of `parent * offset * local` straight into the entity's transform, and then tells its
    /// observers once, all but `skipObserver`. Returns the parts that it wrote.
    UpdateType apply(Entity& owner, const Transform& local, const Transform& parent,
                     const zObserver* skipObserver = nullptr);

    /// Forgets the parts that are no longer driven. `apply` does so too.
    void settleFlags() { flags = moving | accumulated.parts; }

    /// Applies the pose that lies `alpha` of the way from the previous target to the current one. Nothing for 0.
    UpdateType interpolate(Entity& owner, float alpha, const Transform& parent);

    /// Has the next `apply` write these parts even if no source drives them.
    void invalidate(UpdateType parts) { flags |= parts; }

    /// Chooses the offset that turns the pose last applied into `local`. It stays on top of all later poses.
    /// No offset can do that to a pose with a scale of 0, so then it stays as it is.
    void offsetTo(const Transform& local);

    /// The pose last applied, with the offset, under the parent.
    [[nodiscard]] Transform getLocalPose() const;

    [[nodiscard]] Transform getCurrent() const { return current.toTransform(); }
    void setCurrent(const Transform& pose) { current = pose; }

    /// The parts that the next `apply` writes.
    [[nodiscard]] UpdateType getFlags() const { return flags; }

private:
    /// A transform without the matrix that it caches. Every bone has a blender, and the poses of a frame's bones then
    /// stay in the processor's caches.
    struct Pose {
        Pose(const Transform& transform)
            : rotation(transform.get_quaternion()), position(transform.get_position()), scale(transform.get_scale()) {}

        [[nodiscard]] Transform toTransform() const { return {rotation, position, scale}; }
        /// `parent * toTransform()`, without normalizing a rotation that is already of unit length.
        [[nodiscard]] Transform under(const Transform& parent) const;

        Quaternion rotation;
        Vector3 position;
        Vector3 scale;
    };

    struct Accumulation {
        Quaternion rotation;
        Vector3 position;
        Vector3 scale = Vector3::ONE;
        float weight = 0.0f;
        UpdateType parts = 0;
        bool unitRotation = true; ///< `rotation` needs no normalizing: it is one source's as it was given.
    };

    UpdateType applyPose(Entity& owner, const Pose& local, const Transform& parent, const zObserver* skipObserver);
    UpdateType write(Entity& owner, const Transform& pose, UpdateType parts, const zObserver* skipObserver);

    Accumulation accumulated;
    UpdateType flags = 0;
    UpdateType moving = 0; ///< What the last step drove. It is written in every frame until a step leaves it alone.
    bool hasOffset = false;
    Pose previous;
    Pose current;
    Pose applied; ///< Under the parent, without the offset.
    Pose offset{Transform::IDENTITY};
};

} // namespace Zorvik

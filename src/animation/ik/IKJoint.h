#pragma once

#include "core/Array.h"
#include "core/SharedPtr.h"
#include "core/math/Transform.h"

namespace Zorvik {

class Bone;

/// A pivot between two bones, with a frame in the world that a solver turns and the child bone then follows.
/// Script thread only. The bones keep the joint alive; the joint keeps neither them nor other joints.
class IKJoint : public zRefBase {
public:
    IKJoint(const IKJoint&) = delete;
    IKJoint& operator=(const IKJoint&) = delete;
    ~IKJoint() override;

    /// Limits a rotation away from the rest pose, in the space in which the joint's axis is +Z. Tells whether it had
    /// to be changed.
    virtual bool constrain(Quaternion& rotation) const = 0;

    /// Null if there is none, or it is gone.
    [[nodiscard]] Bone* getParent() const { return parent.get(); }
    [[nodiscard]] Bone* getChild() const { return child.get(); }

    /// Setting the pivot moves the frame and nothing else.
    [[nodiscard]] const Vector3& get_pivot() const { return frame.get_position(); }
    void set_pivot(const Vector3& pivot);

    /// Setting the axis also makes the present pose the rest pose.
    [[nodiscard]] Vector3 get_axis() const;
    void set_axis(const Vector3& newAxis);

    /// The next joint towards the base of the chain, or null. Makes the present pose the rest pose.
    void setParentJoint(IKJoint* joint);

    [[nodiscard]] const Transform& getFrame() const { return frame; }

    /// For turning the joint about its pivot. Carries the joints towards the end of the chain along.
    void setFrame(const Transform& newFrame);

    /// Turns a candidate for `setFrame` back within the limits, and tells whether it was outside them.
    bool limitFrame(Transform& candidate) const;

    void applyToChild() const;

    /// Where the bone is for the purposes of IK.
    [[nodiscard]] static Transform boneWorldTransform(const Bone& bone);

protected:
    /// Either bone may be null.
    IKJoint(Bone* parent, Bone* child, const Vector3& pivot, const Vector3& axis);

private:
    [[nodiscard]] const Quaternion& getParentRotation() const;
    void leaveParentJoint();
    void measurePivot();
    void updateFrames();

    WeakPtr<Bone> parent;
    WeakPtr<Bone> child;
    IKJoint* parentJoint = nullptr;
    Array<IKJoint*> childJoints;
    Transform frame;
    Transform childOffset;   ///< The child's place in `frame`.
    Vector3 pivotInParent;   ///< In the parent joint's frame.
    Quaternion initialFrame; ///< Stands in for the frame of a parent joint, where there is none.
    Vector3 axis;            ///< A quarter turn about +Y away from the one that was set.
    Quaternion axisFrame;    ///< Takes `axis` onto +Z.
    Quaternion restFrame;    ///< The rest pose under the parent joint, in axis space.
};

} // namespace Zorvik

#pragma once

#include "core/math/Quaternion.h"

namespace Zorvik {

/// A placement: it scales a point along the local axes, then rotates it, then moves it.
class Transform {
public:
    static const Transform IDENTITY;

    constexpr Transform() = default;
    /// Keeps a normalized copy of the rotation.
    Transform(const Quaternion& rotation, const Vector3& position, const Vector3& scale = Vector3::ONE)
        : rotation(rotation.normalized()), scale(scale), dirty(true) {
        setPosition(position);
    }

    [[nodiscard]] const Vector3& get_position() const { return position; }
    [[nodiscard]] const Quaternion& get_quaternion() const { return rotation; }
    [[nodiscard]] const Vector3& get_scale() const { return scale; }
    /// For a change in place, which must be made before the next `getMatrix`.
    [[nodiscard]] Vector3& editScale() {
        dirty = true;
        return scale;
    }

    /// Rebuilds the cached matrix after a change of rotation or scale, so two threads may call it at once only
    /// when it has been called since the last such change.
    [[nodiscard]] const Matrix4x4& getMatrix() const {
        if (dirty)
            rebuildMatrix();
        return matrix;
    }
    [[nodiscard]] Matrix3x3 getRotationMatrix() const { return rotation.toMatrix3x3(); }
    [[nodiscard]] bool isIdentity() const { return getMatrix().isIdentity(); }

    void setPosition(const Vector3& v) {
        position = v;
        matrix.setColumn(3, {v, 1.0f});
    }
    void setPosition(float x, float y, float z) { setPosition({x, y, z}); }
    /// Moves along the parent's axes.
    void translate(const Vector3& v) { setPosition(position + v); }
    void translate(float x, float y, float z) { translate({x, y, z}); }
    /// Moves along its own axes, ignoring the scale.
    void relTranslate(const Vector3& v) { translate(rotation.rotVector3(v)); }
    void relTranslate(float x, float y, float z) { relTranslate({x, y, z}); }

    /// Keeps a normalized copy.
    void setRotation(const Quaternion& q) { storeRotation(q.normalized()); }
    void setRotation(const Vector3& axis, float angle) { storeRotation({axis, angle}); }
    void setRotation(float x, float y, float z, float angle) { setRotation({x, y, z}, angle); }
    /// Turns about the parent's axes, and normalizes the result.
    void rotate(const Quaternion& q);
    void rotate(const Vector3& axis, float angle) { rotate({axis, angle}); }
    void rotate(float x, float y, float z, float angle) { rotate({x, y, z}, angle); }
    /// Turns about its own axes. The result is not normalized.
    void relRotate(const Quaternion& q) { storeRotation(rotation * q); }
    void relRotate(const Vector3& axis, float angle) { relRotate({axis, angle}); }
    void relRotate(float x, float y, float z, float angle) { relRotate({x, y, z}, angle); }

    void setScale(const Vector3& v) { editScale() = v; }
    void setScale(float x, float y, float z) { setScale({x, y, z}); }
    void setScale(float s) { setScale({s, s, s}); }
    void applyScale(const Vector3& v) { setScale(scale * v); }
    void applyScale(float x, float y, float z) { applyScale({x, y, z}); }
    void applyScale(float s) { setScale(scale * s); }

    [[nodiscard]] Vector3 transformPoint(const Vector3& p) const { return position + rotation.rotVector3(scale * p); }

    /// `parent * local` is a world placement. The parent's scale applies to the local position after its rotation,
    /// so for a rotated parent with a non-uniform scale this differs from `transformPoint`.
    Transform operator*(const Transform& b) const { return {rotation * b.rotation, placeChild(b), scale * b.scale}; }
    /// The same, except that the rotation is not normalized.
    Transform& operator*=(const Transform& b);

    /// The `local` for which `parent * local` is this placement. Unlike a product with the inverse, that also holds
    /// under a rotated parent with a non-uniform scale.
    [[nodiscard]] Transform relativeTo(const Transform& parent) const {
        const Quaternion back = parent.rotation.inverse();
        return {back * rotation, back.rotVector3((position - parent.position) / parent.scale), scale / parent.scale};
    }

    /// A zero scale gives infinite components.
    [[nodiscard]] Transform inverse() const;
    void invert();

    /// The rotations must be exactly equal; positions and scales within EPSILON.
    bool operator==(const Transform& b) const {
        return rotation == b.rotation && scale == b.scale && position == b.position;
    }

    [[nodiscard]] String toString() const;

private:
    void storeRotation(const Quaternion& q) {
        rotation = q;
        dirty = true;
    }
    [[nodiscard]] Vector3 placeChild(const Transform& child) const {
        return position + scale * rotation.rotVector3(child.position);
    }
    void rebuildMatrix() const;

    /// Its last column always repeats `position`, so that moving never makes it dirty.
    mutable Matrix4x4 matrix;
    Quaternion rotation;
    Vector3 position;
    Vector3 scale = Vector3::ONE;
    mutable bool dirty = false;
};

inline constinit const Transform Transform::IDENTITY;

} // namespace Zorvik

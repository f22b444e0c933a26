/*
 * Composes and inverts placements, and rebuilds the matrix that changes of rotation or scale leave
 * stale.
 */
#include "core/math/Transform.h"

#include "core/String.h"

namespace Zorvik {

void Transform::rotate(const Quaternion& q) {
    storeRotation(q * rotation);
    rotation.normalize();
}

Transform& Transform::operator*=(const Transform& b) {
    // The position goes first, because placeChild reads the rotation and scale that the next two
    // steps change.
    setPosition(placeChild(b));
    relRotate(b.rotation);
    applyScale(b.scale);
    return *this;
}

Transform Transform::inverse() const {
    Transform result = *this;
    result.invert();
    result.setRotation(result.rotation);
    return result;
}

void Transform::invert() {
    storeRotation(rotation.inverse());
    setScale(Vector3::ONE / scale);
    // Uses the rotation and scale already inverted above: unrotated, scale 2 and position (4, 0,
    // 0) become 0.5 and (-2, 0, 0).
    setPosition(scale * rotation.rotVector3(-position));
}

void Transform::rebuildMatrix() const {
    rotation.writeRotation(matrix);
    // Scaling whole columns makes the scale act before the rotation.
    for (uint32_t c = 0; c < 3; ++c)
        matrix.setColumn(c, {matrix.column(c).xyz() * scale[c], 0.0f});
    dirty = false;
}

String Transform::toString() const {
    Vector3 axis;
    float angle = 0.0f;
    rotation.getOrientation(axis, angle);
    return " Quaternion: " + rotation.toString() + "{ Axis: " + axis.toString() + " Angle: " + String(angle) +
           " P: " + position.toString() + " S: " + scale.toString() + " }";
}

} // namespace Zorvik

/*
 * Keeps a camera's bounding volume equal to what it sees. Constructors and setters all lead to
 * `setProjection`, which builds a box for an orthographic view or a frustum for a perspective one.
 * The box has an offset that cancels the camera's scale, and `notify` renews it when the scale
 * changes. A colour look-up strip is checked and wrapped in a material of its own.
 */
#include "render/Camera.h"

#include "core/Log.h"
#include "core/shapes/Box.h"
#include "core/shapes/Frustum.h"
#include "scene/BoundingVolume.h"
#include "scene/resources/FreeImageBitmap.h"

#include <cmath>
#include <utility>

namespace Zorvik {

namespace {

constexpr float MIN_HORIZONTAL_FOV = toRadians(1.0f);
constexpr float MAX_HORIZONTAL_FOV = toRadians(179.0f);

// Depth runs along Y, the way the camera looks. With near 1 and far 101 the box is centred at Y =
// 51 and is 100 deep. `abs` keeps the size positive when edges are given in reverse.
void fitBox(Box& box, const Projection& view) {
    const Vector3 from(view.left, view.zNear, view.bottom);
    const Vector3 to(view.right, view.zFar, view.top);
    box.setLocalTransform({Quaternion(), (from + to) / 2.0f, (to - from).abs()});
}

// `fovy` is the vertical angle in degrees. At 90 degrees and an aspect of 2, the horizontal angle
// is 2 * atan(2), about 127 degrees. One outside the limits is logged, but the frustum is still
// set.
void fitFrustum(Frustum& frustum, const Projection& view) {
    const float halfVertical = toRadians(view.fovy) / 2.0f;
    const float horizontal = 2.0f * std::atan(std::tan(halfVertical) * view.aspect);
    for (const bool withinLimit : {horizontal <= MAX_HORIZONTAL_FOV, horizontal >= MIN_HORIZONTAL_FOV})
        if (!withinLimit)
            logError("Invalid fov specified");
    frustum.set(view.zNear, view.zFar, horizontal / 2.0f, halfVertical);
}

/// The offset that undoes a camera's scale, which has no effect on what the camera sees.
Transform unscaling(const Vector3& scale) {
    // A factor of 2 gives 0.5; 0 can't be undone and gives 1, which avoids a division by zero.
    const auto undo = [](float factor) { return factor == 0.0f ? 1.0f : 1.0f / factor; };
    return {Quaternion(), Vector3::ZERO, {undo(scale.x), undo(scale.y), undo(scale.z)}};
}

void checkStrip(const FreeImageBitmap* image) {
    const uint32_t width = image ? image->getWidth() : 0;
    const uint32_t height = image ? image->getHeight() : 0;
    if (width >= height)
        logError("DeferredLightingDevice: Invalid format of LUT texture strip; Make sure it is a vertical gradient!");
    // A strip 16 wide and 256 high passes, as 256 / 16 = 16. The test for 0 guards the division
    // when there is no image.
    if (width != 0 && height / width != width)
        logError("DeferredLightingDevice: Invalid dimensions of LUT texture strip");
}

} // namespace

Camera::Camera(const Projection& value) : Object(OT_CAMERA) {
    setProjection(value);
}

Camera::Camera(float fovy, float aspect, float zNear, float zFar) : Camera(Projection(fovy, aspect, zNear, zFar)) {}

Camera::Camera(float left, float right, float top, float bottom, float zNear, float zFar)
    : Camera(Projection(left, right, bottom, top, zNear, zFar)) {}

Camera::Camera(const Camera& other)
    : Object(other, true, OT_CAMERA), debugInfoRef(other.debugInfoRef), enabled(other.enabled),
      projection(other.projection) {}

Object* Camera::clone() const {
    return new Camera(*this);
}

void Camera::notify(UpdateType change) {
    // A frustum ignores the scale by itself.
    const Shape* shape = getBoundingShape();
    // The new offset is in place before the base class handles the change.
    if ((change & UPDATE_SCALE) && shape && shape->getType() == ShapeType::Box)
        getBoundingVolume()->setOffset(unscaling(get_scale()));
    Object::notify(change);
}

void Camera::setPerspective(float fovy, float aspect, float zNear, float zFar) {
    setProjection(Projection(fovy, aspect, zNear, zFar));
}

void Camera::setOrthogonal(float left, float right, float top, float bottom, float zNear, float zFar) {
    setProjection(Projection(left, right, bottom, top, zNear, zFar));
}

// A projection of any other type is stored, but leaves the previous volume in place.
void Camera::setProjection(const Projection& value) {
    projection = value;
    if (projection.type == ORTHOGONAL) {
        auto volume = std::make_unique<BoundingVolume>(*this, unscaling(get_scale()), ShapeType::Box);
        fitBox(static_cast<Box&>(*volume->getShape()), projection);
        setBoundingVolume(std::move(volume));
    } else if (projection.type == PERSPECTIVE) {
        auto volume = std::make_unique<BoundingVolume>(*this, Transform::IDENTITY, ShapeType::Frustum);
        fitFrustum(static_cast<Frustum&>(*volume->getShape()), projection);
        setBoundingVolume(std::move(volume));
    }
}

// Null is ignored, so it doesn't remove a strip set earlier. The caller's texture is itself marked
// as a look-up strip.
void Camera::setLUTTexture(Texture* strip) {
    if (!strip)
        return;
    strip->kind = TextureKind::LookUpStrip;
    checkStrip(strip->getBitmap());
    lutMaterial = makeShared<Material>(MT_OPAQUE);
    lutMaterial->addTexture({Transform::IDENTITY, strip});
}

} // namespace Zorvik

/*
 * Turns an imported camera node into an engine camera and adds it to the level. The projection and
 * clip planes come from the node's camera data, the placement from where the node and its targets
 * are at the start. The camera is made before the level is touched, so an unknown projection adds
 * nothing.
 */
#include "loaders/fbx/FBXCamera.h"

#include "loaders/fbx/imported/ImportedScene.h"
#include "render/Camera.h"
#include "scene/Level.h"

namespace Zorvik {
namespace {

constexpr float AUTO_NEAR_PLANE = 0.1f;
constexpr float AUTO_FAR_PLANE = 1000.0f;

/// The picture's width and height. An orthographic camera takes them as metres.
Vector2 pictureSizeOf(const ImportedCamera& camera) {
    using enum ImportedCamera::AspectMode;
    const double width = camera.aspectWidth;
    const double height = camera.aspectHeight;
    switch (camera.aspectMode) {
    case FixedRatio:
    case FixedHeight: return {width + height, height};
    case FixedResolution: return {width, height};
    case FixedWidth: return {width, width + height};
    // Any other mode gets a square picture: aspect 1, or an orthographic view from -1 to 1 both
    // ways.
    default: return {2.0f, 2.0f};
    }
}

SharedPtr<Camera> makeCamera(const ImportedCamera& source) {
    const float zNear = source.autoClipPlanes ? AUTO_NEAR_PLANE : source.nearPlane;
    const float zFar = source.autoClipPlanes ? AUTO_FAR_PLANE : source.farPlane;
    // The orthographic planes lie on both sides of the axis, so a fixed resolution of 4 by 2 gives
    // 2 and 1 to each side. A perspective camera takes only their ratio, 2.
    const Vector2 half = pictureSizeOf(source) * 0.5f;
    switch (source.projection) {
    case ImportedCamera::Projection::Perspective:
        return makeShared<Camera>(source.fieldOfView, half.x / half.y, zNear, zFar);
    case ImportedCamera::Projection::Orthographic:
        return makeShared<Camera>(-half.x, half.x, half.y, -half.y, zNear, zFar);
    default: return nullptr;
    }
}

/// A camera node looks along its +X with +Y up. With a target it looks at that, upright unless it has an up target.
Transform placementOf(const ImportedNode& node, const ImportedScene& scene) {
    const Affine global = scene.globalAtStart(node);
    const auto towards = [&](const ImportedNode* target) {
        return toDirection(subtract(scene.globalAtStart(*target).origin, global.origin));
    };
    const Vector3 direction = node.lookAtTarget ? towards(node.lookAtTarget) : toDirection(global.axes[0]);
    const Vector3 ownUp = node.lookAtTarget ? Vector3::UNIT_Z : toDirection(global.axes[1]);
    // The up target counts even for a camera without a look-at target.
    return {Quaternion(direction, node.upTarget ? towards(node.upTarget) : ownUp), toVector3(global.origin)};
}

} // namespace

bool FBXCamera::read(const ImportedNode& node, const ImportedScene& scene) const {
    // The node must have camera data. `FBXLevel` calls this only for nodes of the camera kind.
    const SharedPtr<Camera> camera = makeCamera(*node.camera);
    if (!camera)
        return false;
    camera->set_xForm(placementOf(node, scene));
    level.addCamera(node.name, camera);
    return true;
}

} // namespace Zorvik

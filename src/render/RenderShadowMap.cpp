#include "render/RenderShadowMap.h"

#include "core/Log.h"
#include "core/shapes/Box.h"
#include "core/shapes/Convex.h"
#include "render/DebugInfo.h"
#include "render/DrawingState.h"

#include <algorithm>
#include <cmath>

namespace Zorvik {

namespace {

// Each slice of the view is four times as deep as the one before, so three take 1 + 4 + 16 shares of its depth.
constexpr float SLICE_GROWTH = 4.0f;
constexpr float DEPTH_SHARES = 21.0f;

constexpr float CASCADE_NEAR = 1.0f;

/// The squared distance from the eye of a corner of the view at depth 1. It is meaningless for an orthographic view,
/// which is fitted by it all the same.
float squaredCornerDistance(const Projection& projection) {
    const float across = 1.0f / projection.matrix(0, 0);
    const float up = 1.0f / projection.matrix(1, 2);
    return 1.0f + across * across + up * up;
}

/// The box between two rectangles, which reach `right` and `up` to either side of their centres.
Convex boxBetween(const Vector3& back, const Vector3& front, const Vector3& right, const Vector3& up) {
    return {
        {back + right + up, back + right - up, back - right - up, back - right + up, front + right + up,
         front - right + up, front - right - up, front + right - up},
        {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7, 0, 4, 7, 0, 7, 1, 1, 7, 6, 1, 6, 2, 2, 6, 5, 2, 5, 3, 0, 5, 4, 0, 3, 5}};
}

} // namespace

RenderShadowMap::RenderShadowMap(const ShadowMap& map, ScratchScope& scope)
    : width(map.width), height(map.height), gpuObject(map.gpuHandle.get()), cameras(scope) {}

void RenderShadowMap::addCamera(const Transform& placement, const Projection& projection, const Shape* casterVolume,
                                const Camera& viewer, DrawingState& state) {
    auto* camera = state.scope.create<RenderCamera>(placement, projection, state);
    camera->collector.collect(casterVolume, viewer.get_scene(), COLLECT_SOLID);
    cameras.add(camera);
}

RenderSpotShadowMap::RenderSpotShadowMap(const SpotShadowMap& map, const Camera& viewer, DrawingState& state)
    : RenderShadowMap(map, state.scope) {
    addCamera(map.camera->get_xForm(), map.camera->getProjection(), map.camera->getBoundingShape(), viewer, state);
}

RenderCascadedShadowMap::RenderCascadedShadowMap(const CascadedShadowMap& map, const Quaternion& lightRotation,
                                                 const Camera& viewer, DrawingState& state)
    : RenderShadowMap(map, state.scope) {
    const Shape* volume = viewer.getBoundingShape();
    if (!volume || (volume->getType() != ShapeType::Frustum && volume->getType() != ShapeType::Box))
        logError("Only Frustum and Box volumes are currently supported on the Camera. "
                 "Cannot calculate shadow map volumes");

    const Projection& view = viewer.getProjection();
    const float corner = squaredCornerDistance(view);
    float sliceNear = view.zNear;
    float sliceDepth = (view.zFar - view.zNear) / DEPTH_SHARES;
    for (uint32_t i = 0; i < map.cascadeCount; ++i) {
        // A sphere around the slice keeps its size however the viewer turns, so the shadows don't shimmer.
        const float sliceFar = sliceNear + sliceDepth;
        const float depth = std::min((sliceFar + sliceNear) * corner / 2.0f, sliceFar);
        const float radius = std::sqrt(sliceFar * sliceFar * corner + depth * depth - 2.0f * sliceFar * depth);
        addCascade(viewer.get_position() + viewer.get_direction() * depth, radius, lightRotation, viewer, state);

        sliceNear = sliceFar;
        sliceDepth *= SLICE_GROWTH;
    }
}

void RenderCascadedShadowMap::addCascade(const Vector3& center, float radius, const Quaternion& lightRotation,
                                         const Camera& viewer, DrawingState& state) {
    const Vector3 right = lightRotation.rotVector3(Vector3::UNIT_X);
    const Vector3 direction = lightRotation.rotVector3(Vector3::UNIT_Y);
    const Vector3 up = lightRotation.rotVector3(Vector3::UNIT_Z);

    // Moving in whole texels keeps the shadows' edges still while the viewer moves.
    const float size = 2.0f * radius;
    const Vector3 snapped = center - right * std::fmod(center.dot(right), size / static_cast<float>(width)) -
                            up * std::fmod(center.dot(up), size / static_cast<float>(height));

    const Convex casterVolume =
        boxBetween(snapped + direction * radius, snapped - direction * CASTER_REACH, right * radius, up * radius);
    addCamera({lightRotation, snapped - direction * (radius + CASCADE_NEAR)},
              {-radius, radius, -radius, radius, CASCADE_NEAR, size + CASCADE_NEAR}, &casterVolume, viewer, state);

    if (DebugInfo* debugInfo = viewer.debugInfoRef.get()) {
        debugInfo->addVolume(casterVolume);
        debugInfo->addVolume(Box(cameras.last()->transform));
    }
}

} // namespace Zorvik

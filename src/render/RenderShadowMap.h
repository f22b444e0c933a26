#pragma once

#include "render/RenderCamera.h"

namespace Zorvik {

/// A light's shadow map for one frame: for each of its depth textures, a camera with the casters that it sees.
struct RenderShadowMap {
    RenderShadowMap(const ShadowMap& map, ScratchScope& scope);

    uint32_t width;
    uint32_t height;
    GPUObject* gpuObject; ///< Null until the map has been prepared.
    ScratchArray<RenderCamera*> cameras;

protected:
    void addCamera(const Transform& placement, const Projection& projection, const Shape* casterVolume,
                   const Camera& viewer, DrawingState& state);
};

struct RenderSpotShadowMap : RenderShadowMap {
    /// The casters come from the viewer's scene.
    RenderSpotShadowMap(const SpotShadowMap& map, const Camera& viewer, DrawingState& state);
};

struct RenderCascadedShadowMap : RenderShadowMap {
    /// How far toward the light a caster may lie, from the middle of a cascade.
    static constexpr float CASTER_REACH = 4096.0f;

    /// Fits the cascades to what `viewer` sees, for a light that is turned by `lightRotation`.
    RenderCascadedShadowMap(const CascadedShadowMap& map, const Quaternion& lightRotation, const Camera& viewer,
                            DrawingState& state);

private:
    void addCascade(const Vector3& center, float radius, const Quaternion& lightRotation, const Camera& viewer,
                    DrawingState& state);
};

} // namespace Zorvik

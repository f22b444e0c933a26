/*
 * Derives a spot light's shadow camera from its angle and range, and adds it to the light's link.
 */
#include "render/ShadowMap.h"

#include "render/Light.h"
#include "scene/Link.h"

namespace Zorvik {

namespace {

Projection projectionOf(const SpotLight& light) {
    constexpr float NEAR_SHARE_OF_RANGE = 0.01f;
    // A light of range 50 gets a near distance of 0.5 and a far one of 50.
    return {toDegrees(light.get_angle()), 1.0f, light.get_range() * NEAR_SHARE_OF_RANGE, light.get_range()};
}

} // namespace

SpotShadowMap::SpotShadowMap(SpotLight& light, uint32_t width, uint32_t height)
    : ShadowMap(width, height), camera(makeShared<Camera>(projectionOf(light))) {
    light.get_link()->add(camera.get(), LM_OVERRIDE, LT_ALL);
}

void SpotShadowMap::fitTo(const SpotLight& light) {
    camera->setProjection(projectionOf(light));
}

} // namespace Zorvik

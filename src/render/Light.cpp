/*
 * Gives lights the model of the volume that they light, and keeps scale and shadow map in step
 * with their settings. A point light stores its range as nothing but its scale. A spotlight stores
 * range and angle itself, and each change to them goes through `fitCone`.
 */
#include "render/Light.h"

#include "core/Log.h"
#include "render/Model.h"

#include <cmath>

namespace Zorvik {

Light::Light(zLightType type, Model* volume) : Object(OT_LIGHT), type(type) {
    set_model(volume);
}

Light::Light(const Light& other) : Object(other, true, OT_LIGHT), color(other.color), type(other.type) {}

DirectionalLight::DirectionalLight() : Light(LT_DIRECTIONAL, Model::createScreenTriangle().get()) {}

DirectionalLight::DirectionalLight(const DirectionalLight& other) : Light(other) {
    // The copy gets its own shadow map, so that the two lights don't share one.
    if (other.shadowMap)
        shadowMap = makeShared<CascadedShadowMap>(*other.shadowMap);
}

Object* DirectionalLight::clone() const {
    return new DirectionalLight(*this);
}

void DirectionalLight::setShadowMap(zTextureRes width, zTextureRes height) {
    shadowMap = makeShared<CascadedShadowMap>(width, height, CASCADE_COUNT);
}

PointLight::PointLight(float range) : Light(LT_POINT, pointLightVolume().get()) {
    setScale(range);
}

Object* PointLight::clone() const {
    return new PointLight(*this);
}

void PointLight::setShadowMap(zTextureRes, zTextureRes) {
    logError("PointLight: Shadow map not yet implemented. Sorry!");
}

void PointLight::set_range(float value) {
    setScale(value);
}

float PointLight::get_range() const {
    return get_scale().x;
}

SpotLight::SpotLight(float angle, float range, float innerAngle)
    : PointLight(LT_SPOT, spotLightVolume().get()), angle(angle), innerAngle(innerAngle), range(range) {
    fitCone();
}

SpotLight::SpotLight(const SpotLight& other)
    : PointLight(other), angle(other.angle), innerAngle(other.innerAngle), range(other.range) {
    // Only the resolution comes from the other map; the new one is built for this light, whose
    // angles and range are already set here.
    if (other.shadowMap)
        shadowMap = makeShared<SpotShadowMap>(*this, other.shadowMap->width, other.shadowMap->height);
}

Object* SpotLight::clone() const {
    return new SpotLight(*this);
}

void SpotLight::setShadowMap(zTextureRes width, zTextureRes height) {
    shadowMap = makeShared<SpotShadowMap>(*this, width, height);
}

void SpotLight::set_range(float value) {
    range = value;
    fitCone();
}

void SpotLight::set_angle(float value) {
    angle = value;
    fitCone();
}

void SpotLight::fitCone() {
    // The angle spans the whole cone, hence the half. A range of 10 and an angle of 60 degrees
    // give a radius of 10 * tan(30 degrees), about 5.77, and the scale (5.77, 10, 5.77).
    const float radius = range * std::tan(angle / 2.0f);
    setScale(radius, range, radius);
    if (shadowMap)
        shadowMap->fitTo(*this);
}

} // namespace Zorvik

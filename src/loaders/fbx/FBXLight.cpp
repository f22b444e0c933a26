#include "loaders/fbx/FBXLight.h"

#include "core/Log.h"
#include "loaders/fbx/imported/ImportedScene.h"
#include "render/Light.h"
#include "scene/Level.h"

namespace Zorvik {
namespace {

SharedPtr<Light> withShadows(SharedPtr<Light> light, const ImportedLight& source, zTextureRes resolution) {
    if (source.castShadows)
        light->setShadowMap(resolution, resolution);
    return light;
}

SharedPtr<Light> makeLight(const ImportedLight& source) {
    switch (source.type) {
    case ImportedLight::Type::Point: return makeShared<PointLight>(source.decayStart);
    case ImportedLight::Type::Directional: return withShadows(makeShared<DirectionalLight>(), source, TX_2048);
    case ImportedLight::Type::Spot:
        return withShadows(makeShared<SpotLight>(toRadians(source.outerAngle), source.decayStart), source, TX_1024);
    default: return nullptr;
    }
}

} // namespace

bool FBXLight::read(const ImportedNode& node) const {
    const ImportedLight& source = *node.light;
    if (source.type == ImportedLight::Type::Area || source.type == ImportedLight::Type::Volume)
        return logIssue(false, "FBXLight: Area and/or Volume lights are currently not supported!");
    const SharedPtr<Light> light = makeLight(source);
    if (!light)
        return true;

    light->color = Color(source.color.x, source.color.y, source.color.z, 1.0f);
    light->set_xForm(node.global.toTransform());
    // The file's lights shine along their -Y, and the engine's along +Y.
    light->relRotate(Vector3::UNIT_X, PI);
    // This replaces the scale that a spot light has from its angle. Levels are lit for that.
    light->setScale(source.decayStart);
    level.addLight(node.name, light);
    return true;
}

} // namespace Zorvik

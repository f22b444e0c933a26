#pragma once

#include "core/math/Color.h"
#include "render/ShadowMap.h"
#include "scene/Object.h"

namespace Zorvik {

enum zLightType : uint32_t { LT_DIRECTIONAL = 0, LT_POINT = 1, LT_SPOT = 2 };

enum zTextureRes : uint32_t {
    TX_1 = 1,
    TX_2 = 2,
    TX_4 = 4,
    TX_8 = 8,
    TX_16 = 16,
    TX_32 = 32,
    TX_64 = 64,
    TX_128 = 128,
    TX_256 = 256,
    TX_512 = 512,
    TX_1024 = 1024,
    TX_2048 = 2048,
    TX_4096 = 4096,
    TX_8192 = 8192,
};

/// An object whose model is the volume that it lights.
class Light : public Object {
public:
    /// Makes the light cast shadows from now on, replacing any shadow map that it had.
    virtual void setShadowMap(zTextureRes width, zTextureRes height) = 0;

    [[nodiscard]] zLightType get_type() const { return type; }
    [[nodiscard]] virtual bool castsShadows() const = 0;

    Color color = Color::WHITE;

protected:
    Light(zLightType type, Model* volume);
    Light(const Light& other);

private:
    zLightType type;
};

/// Shines along its local +Y, everywhere.
class DirectionalLight : public Light {
public:
    static constexpr uint32_t CASCADE_COUNT = 3;

    DirectionalLight();
    DirectionalLight(const DirectionalLight& other);

    [[nodiscard]] Object* clone() const override;
    void setShadowMap(zTextureRes width, zTextureRes height) override;
    [[nodiscard]] bool castsShadows() const override { return getShadowMap() != nullptr; }
    [[nodiscard]] CascadedShadowMap* getShadowMap() const { return shadowMap.get(); }

private:
    SharedPtr<CascadedShadowMap> shadowMap;
};

/// Its range is its scale. It can't cast shadows.
class PointLight : public Light {
public:
    explicit PointLight(float range = 1.0f);

    [[nodiscard]] Object* clone() const override;
    void setShadowMap(zTextureRes width, zTextureRes height) override;
    [[nodiscard]] bool castsShadows() const override { return false; }

    virtual void set_range(float value);
    [[nodiscard]] virtual float get_range() const;

protected:
    using Light::Light;
};

/// Shines along its local +Y. Angles are in radians and span the whole cone; angle and range set the scale.
class SpotLight : public PointLight {
public:
    explicit SpotLight(float angle, float range = 1.0f, float innerAngle = 0.0f);
    SpotLight(const SpotLight& other);

    [[nodiscard]] Object* clone() const override;
    void setShadowMap(zTextureRes width, zTextureRes height) override;
    [[nodiscard]] bool castsShadows() const override { return getShadowMap() != nullptr; }
    [[nodiscard]] SpotShadowMap* getShadowMap() const { return shadowMap.get(); }

    void set_range(float value) override;
    void set_angle(float value);
    void set_innerAngle(float value) { innerAngle = value; }
    [[nodiscard]] float get_range() const override { return range; }
    [[nodiscard]] float get_angle() const { return angle; }
    [[nodiscard]] float get_innerAngle() const { return innerAngle; }

private:
    void fitCone();

    SharedPtr<SpotShadowMap> shadowMap;
    float angle;
    float innerAngle;
    float range;
};

} // namespace Zorvik

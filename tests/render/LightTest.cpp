/*
 * Checks that lights keep their bounds, scale and shadow cameras in step with range, angle and
 * position, and that clones share none of this with their source. A change is made to the light
 * itself and then looked for in its shadow map's camera. Clones are changed on their own, so a
 * shared map or camera would show up in the original.
 */
#include "render/Light.h"

#include "core/shapes/Sphere.h"
#include "render/Model.h"
#include "support/LogCapture.h"
#include "support/MathMatchers.h"

#include <gmock/gmock.h>

namespace Zorvik::Test {
namespace {

// Casting to a reference throws if the clone is of another type, so a wrong kind fails the test
// instead of giving a null pointer.
template <class T>
SharedPtr<T> cloneOf(const T& light) {
    return &dynamic_cast<T&>(*light.clone());
}

TEST(Light, ClonesAreLightsOfTheSameKind) {
    // The array is indexed by light type, so its order must follow the values of the enum.
    const SharedPtr<Light> lights[] = {makeShared<DirectionalLight>(), makeShared<PointLight>(),
                                       makeShared<SpotLight>(1.0f)};
    for (const zLightType type : {LT_DIRECTIONAL, LT_POINT, LT_SPOT}) {
        Light& light = *lights[type];
        light.color = Color::RED;
        const SharedPtr<Light> clone = cloneOf(light);
        const Light& copy = *clone;
        // On a reference, typeid gives the dynamic type, so a clone cut down to its base class
        // would be noticed.
        EXPECT_EQ(typeid(copy), typeid(light));
        EXPECT_EQ(copy.get_objectType(), OT_LIGHT);
        EXPECT_EQ(copy.get_type(), type);
        EXPECT_EQ(copy.color, Color::RED);
        EXPECT_FALSE(copy.castsShadows());
    }
}

TEST(DirectionalLight, ACloneHasAShadowMapOfItsOwn) {
    const auto sun = makeShared<DirectionalLight>();
    sun->setShadowMap(TX_1024, TX_512);

    const auto clone = cloneOf(*sun);
    ASSERT_TRUE(clone->castsShadows());
    const CascadedShadowMap& map = *clone->getShadowMap();
    EXPECT_NE(&map, sun->getShadowMap());
    EXPECT_THAT((std::array{map.width, map.height, map.cascadeCount}), testing::ElementsAre(1024, 512, 3));
}

TEST(PointLight, ReachesAsFarAsItsRangeAndCastsNoShadows) {
    const auto lamp = makeShared<PointLight>(5.0f);
    EXPECT_EQ(lamp->get_model(), pointLightVolume().get());
    // The spheres end at 4.91 and begin at 5.09, just inside and just outside the range of 5.
    EXPECT_TRUE(lamp->getBoundingShape()->intersects(Sphere({4.9f, 0, 0}, 0.01f)));
    EXPECT_FALSE(lamp->getBoundingShape()->intersects(Sphere({5.1f, 0, 0}, 0.01f)));

    LogCapture log;
    lamp->setShadowMap(TX_512, TX_512);
    EXPECT_FALSE(lamp->castsShadows());
    EXPECT_THAT(log.errors(), testing::ElementsAre("PointLight: Shadow map not yet implemented. Sorry!"));
}

TEST(SpotLight, ConeAndShadowCameraFollowAngleAndRange) {
    const auto spot = makeShared<SpotLight>(PI / 3, 10.0f);
    spot->setShadowMap(TX_512, TX_256);
    const Projection& lens = spot->getShadowMap()->camera->getProjection();
    // The lambda reads through the reference each time, so later checks see the current lens. That
    // holds while this shadow map stays in place.
    const auto lensValues = [&lens] { return Vector4(lens.fovy, lens.aspect, lens.zNear, lens.zFar); };
    // The angle is the full one, so the radius is 10 * tan(30 degrees) = 5.7735. The near plane is
    // a hundredth of the range, and the aspect stays 1 although the map is 512 by 256.
    EXPECT_VEC3_NEAR(spot->get_scale(), {5.7735f, 10, 5.7735f}, 1e-4f);
    EXPECT_VEC4_NEAR(lensValues(), {60, 1, 0.1f, 10}, 1e-4f);

    spot->set_angle(PI / 2);
    EXPECT_VEC4_NEAR(lensValues(), {90, 1, 0.1f, 10}, 1e-4f);
    spot->set_range(20);
    EXPECT_VEC3_NEAR(spot->get_scale(), {20, 20, 20}, 1e-4f);
    EXPECT_VEC4_NEAR(lensValues(), {90, 1, 0.2f, 20}, 1e-4f);
}

TEST(SpotLight, EachShadowCameraMovesWithItsOwnLight) {
    const auto spot = makeShared<SpotLight>(1.0f);
    spot->setPosition(1, 2, 3);
    spot->setShadowMap(TX_64, TX_64);
    // A weak pointer doesn't keep the camera alive, so it tells whether replacing the map really
    // freed the old one.
    const WeakPtr<Camera> replaced = spot->getShadowMap()->camera;
    spot->setShadowMap(TX_512, TX_256);
    EXPECT_TRUE(replaced.expired());

    const auto clone = cloneOf(*spot);
    clone->translate(10, 0, 0);
    clone->rotate(Vector3::UNIT_Z, PI / 2);

    EXPECT_EQ(clone->getShadowMap()->height, 256u);
    EXPECT_VEC3_NEAR(spot->getShadowMap()->camera->get_position(), {1, 2, 3});
    EXPECT_VEC3_NEAR(clone->getShadowMap()->camera->get_position(), {11, 2, 3});
    // The quarter turn about Z carries the forward axis +Y to -X.
    EXPECT_VEC3_NEAR(clone->getShadowMap()->camera->get_direction(), {-1, 0, 0});
}

} // namespace
} // namespace Zorvik::Test

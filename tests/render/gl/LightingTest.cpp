/*
 * Checks lit pixels against brightness worked out on the CPU. The fixture hangs one grey wall
 * across the view; a test adds lights, then expectAcrossTheWall draws a frame and compares a
 * slanted row of pixels with a formula, often one built from reflected, fromPoint and fromSpot.
 * These read the live wall and lights, so they follow a change made between two draws. Other tests
 * probe single points, and the last two run on the plain RenderTest, without the wall.
 */
#include "support/RenderFixture.h"

#include <algorithm>
#include <cmath>

namespace Zorvik::Test {

namespace {

constexpr float WALL_DEPTH = 8.0f;
constexpr Vector3 WALL_NORMAL(0.0f, -1.0f, 0.0f);

/// A wall fills the view.
class LightingTest : public RenderTest {
protected:
    // The material is ready here although it is declared last: member initializers run before the
    // constructor's body.
    LightingTest() { addQuad({0.0f, WALL_DEPTH, 0.0f}, 40.0f, wall); }

    /// The point of the wall in the middle of a pixel, `across` and `up` pixels from the middle of the window.
    static Vector3 wallAt(int across, int up) {
        // This takes a view 90 degrees wide from the origin, where half the window spans as many
        // units as the wall is deep. The added 0.5 aims at the middle of the pixel instead of its
        // edge.
        const auto offset = [](int pixels) { return (float(pixels) + 0.5f) * WALL_DEPTH / (SIZE / 2); };
        return {offset(across), WALL_DEPTH, offset(up)};
    }

    /// Lambert and Blinn-Phong, for a grey wall and white light.
    float reflected(const Vector3& point, const Vector3& toLight) const {
        // The camera has to be at the origin: then -point leads back to the viewer, and
        // subtracting it adds the two directions.
        const Vector3 halfway = (toLight.normalized() - point.normalized()).normalized();
        return wall->color.r * WALL_NORMAL.dot(toLight.normalized()) +
               wall->specularIntensity * std::pow(WALL_NORMAL.dot(halfway), wall->specularPower);
    }

    // The light fades as the square of 1 - share² and ends at 97% of its range. A range of 5
    // reaches 4.85 units; at a distance of 2 the share is 0.41 and the factor 0.69. Without the
    // max, squaring would make points beyond the reach bright again.
    float fromPoint(const Vector3& point, const PointLight& light) const {
        const Vector3 toLight = light.get_position() - point;
        const float share = toLight.length() / (0.97f * light.get_range());
        return reflected(point, toLight) * std::pow(std::max(1.0f - share * share, 0.0f), 2.0f);
    }

    // The angles span the whole cone, hence the halves, and the fade is linear in the cosine, not
    // in the angle. With 80 and 30 degrees, a point 30 degrees off the axis gets (0.866 - 0.766) /
    // (0.966 - 0.766), which is one half.
    float fromSpot(const Vector3& point, const SpotLight& light) const {
        const float cosine = (point - light.get_position()).normalized().dot(light.get_direction());
        const float outer = std::cos(light.get_angle() / 2.0f);
        const float inner = std::cos(light.get_innerAngle() / 2.0f);
        return fromPoint(point, light) * std::clamp((cosine - outer) / (inner - outer), 0.0f, 1.0f);
    }

    template <class Formula>
    void expectAcrossTheWall(Formula brightness) {
        draw();
        // The row climbs 2 pixels for every 6 across, so the formula is tested in both directions
        // of the wall.
        for (int across = -60; across <= 60; across += 6) {
            const Vector3 point = wallAt(across, across / 3);
            EXPECT_PIXEL(colorAt(point), grey(brightness(point))) << across << " pixels from the middle";
        }
    }

    template <class T, class... Args>
    SharedPtr<T> addLight(const Vector3& position, Args... args) {
        auto light = makeShared<T>(args...);
        light->setPosition(position);
        scene->add(light.get());
        return light;
    }

    void makeShiny() {
        wall->specularIntensity = 0.4f;
        wall->specularPower = 20.0f;
    }

    SharedPtr<Material> wall = lit(grey(0.5f));
};

TEST_F(LightingTest, BaseLightIsAddedOnceWhateverTheLights) {
    renderer->setBaseLightLevel(0.4f);
    expectAcrossTheWall([](const Vector3&) { return 0.2f; });

    // All three lights are behind the wall and add nothing themselves. A base light repeated for
    // each of them would show as more than 0.4 * 0.5.
    addSun(-Vector3::UNIT_Y);
    addSun(-Vector3::UNIT_Y);
    addLight<PointLight>({0, 9, 0}, 20.0f);
    expectAcrossTheWall([](const Vector3&) { return 0.2f; });
}

TEST_F(LightingTest, SunHasDiffuseAndSpecularTerms) {
    makeShiny();
    const Vector3 direction(0.5f, 1.0f, 0.2f);
    addSun(direction);
    expectAcrossTheWall([&](const Vector3& point) { return reflected(point, -direction); });

    SCOPED_TRACE("with the power that exporters give a matt material");
    // pow(x, 0) is 1, so the usual formula would add the full 0.4 everywhere. Only the diffuse
    // term is expected here, about 0.44.
    wall->specularPower = 0.0f;
    expectAcrossTheWall([&](const Vector3&) { return wall->color.r * direction.normalized().y; });
}

TEST_F(LightingTest, FurtherSunsAreAddedOnceFromTheFirstFrameOn) {
    addSun(Vector3::UNIT_Y, Color::RED);
    addSun(Vector3::UNIT_Y, rgb(0, 0.8f, 0));
    // This direction has length 2, so its cosine with the wall is 0.5, and the grey wall halves
    // that again to 0.25.
    addSun({0.0f, 1.0f, std::sqrt(3.0f)}, Color::BLUE);
    for (int frame = 0; frame < 2; ++frame) {
        draw();
        EXPECT_PIXEL(colorAt(wallAt(0, 0)), rgb(0.5f, 0.4f, 0.25f));
    }
}

TEST_F(LightingTest, PointLightFallsOffWithDistance) {
    makeShiny();
    const auto light = addLight<PointLight>({1, 6, 0}, 5.0f);
    const auto formula = [&](const Vector3& point) { return fromPoint(point, *light); };
    expectAcrossTheWall(formula);

    SCOPED_TRACE("with the camera inside a volume that reaches past the far plane");
    // The formula holds the light by reference and so uses the new range.
    light->set_range(300.0f);
    expectAcrossTheWall(formula);
}

TEST_F(LightingTest, OverlappingPointLightsAddUp) {
    const auto left = addLight<PointLight>({-1, 6, 0}, 5.0f);
    const auto right = addLight<PointLight>({2, 7, 1}, 4.0f);
    expectAcrossTheWall([&](const Vector3& point) { return fromPoint(point, *left) + fromPoint(point, *right); });
}

TEST_F(LightingTest, SpotLightFadesBetweenItsAngles) {
    makeShiny();
    const auto light = addLight<SpotLight>({-1, 2, 0}, toRadians(80.0f), 20.0f, toRadians(30.0f));
    light->rotate(Vector3::UNIT_Z, -0.2f);
    expectAcrossTheWall([&](const Vector3& point) { return fromSpot(point, *light); });
}

TEST_F(LightingTest, EachSpotLightDecidesItsOwnShadows) {
    const auto plain = addLight<SpotLight>({0, 2, 3}, 2.0f, 100.0f, 1.9f);
    const auto shadowed = addLight<SpotLight>({0, 2, 3}, 2.0f, 100.0f, 1.9f);
    plain->color = Color::RED;
    shadowed->color = Color::GREEN;
    shadowed->setShadowMap(TX_256, TX_256);
    // Seen from the lights, the quad shades the wall from x = -1 to 1 and z = 0 to 2. For the
    // camera it covers only z = 2.4 to 4, so it hides neither probe.
    addQuad({0, 5, 2}, 1.0f);
    draw();

    const Vector3 inShadow = wallAt(0, 8);
    const Vector3 inLight = wallAt(16, 8);
    EXPECT_PIXEL(colorAt(inShadow), rgb(fromSpot(inShadow, *plain), 0, 0));
    EXPECT_PIXEL(colorAt(inLight), rgb(fromSpot(inLight, *plain), fromSpot(inLight, *shadowed), 0));
}

TEST_F(LightingTest, CutOutsAndUnlitSurfacesCastShadowsButBlendedOnesDont) {
    // At 45 degrees, a caster at x = -4 and depth 4 throws its shadow to x = 0 on the wall, at its
    // own height. The cut-out is solid only in its upper half, so z = 4.75 is dark and z = 3.25 is
    // lit.
    addSun({1, 1, 0})->setShadowMap(TX_512, TX_512);
    const auto cutOut = lit(Color::WHITE, MT_TRANSPARENT);
    cutOut->addTexture({{}, makeTexture(1, 2, {Color(1.0f, 1.0f, 1.0f, 0.0f), Color::WHITE})});
    addQuad({-4, 4, 4}, 3.0f, cutOut);
    addQuad({-4, 4, 0}, 2.0f, unlit(Color::WHITE));
    addQuad({-4, 4, -4}, 2.0f, unlit(Color::WHITE, MT_TRANSLUCENT));
    draw();

    const Color sunlit = grey(0.5f * std::sqrt(0.5f));
    EXPECT_PIXEL(colorAt({0, 8, 4.75f}), Color::BLACK);
    EXPECT_PIXEL(colorAt({0, 8, 3.25f}), sunlit);
    EXPECT_PIXEL(colorAt({0, 8, 0}), Color::BLACK);
    EXPECT_PIXEL(colorAt({0, 8, -4}), sunlit);
}

TEST_F(RenderTest, EachCascadeHasItsShadows) {
    // The first light is drawn by another material than those after it.
    addSun({0, 1, -1}, Color::RED)->setShadowMap(TX_1024, TX_1024);
    addSun({0, 1, -1}, Color::GREEN)->setShadowMap(TX_1024, TX_1024);

    // The slices end at the depths 4.9, 23.9 and 100. The casters are far out of view, and the shadows half as wide
    // as the squares that they fall on.
    const Vector3 centers[] = {{-1.5f, 3, 0}, {0, 18, 0}, {40, 80, 0}};
    for (const Vector3& center : centers) {
        addQuad(center, 0.4f * center.y);
        addQuad(center + Vector3(0, -500, 500), 0.2f * center.y);
    }
    draw();

    const float sunlit = std::sqrt(0.5f);
    // At depth 18 the square reaches 3.6 to each side and the shadow 1.8, so the second probe, at
    // 2.7, is on the square but in the sun. A light whose shadow is missing would leave its red or
    // green at the center.
    for (const Vector3& center : centers) {
        EXPECT_PIXEL(colorAt(center), Color::BLACK) << center.y;
        EXPECT_PIXEL(colorAt(center + Vector3::UNIT_X * 0.15f * center.y), rgb(sunlit, sunlit, 0)) << center.y;
    }
}

TEST_F(RenderTest, ShadowPassLeavesTheFarPlaneInForce) {
    const auto spot = makeShared<SpotLight>(1.0f, 10.0f);
    spot->setShadowMap(TX_64, TX_64);
    scene->add(spot.get());
    // One unit past the far plane, so it must be clipped although a shadow map is drawn in the
    // same frame.
    addQuad({0, 101, 0}, 50.0f, unlit(Color::RED));
    draw();
    EXPECT_PIXEL(colorAt({0, 101, 0}), Color::BLACK);
}

} // namespace

} // namespace Zorvik::Test

#include "physics/Proxy.h"
#include "render/DebugInfo.h"
#include "support/RenderFixture.h"

namespace Zorvik::Test {

namespace {

class DebugDrawingTest : public RenderTest {
protected:
    DebugDrawingTest() { camera->debugInfoRef = info; }

    /// Lines are thin, so the neighbouring pixels count too.
    [[nodiscard]] bool shows(const Color& color, const Vector3& point) const {
        const auto [x, y] = project(point);
        const std::vector<Color> picture = window.picture();
        for (uint32_t row = y - 1; row <= y + 1; ++row)
            for (uint32_t column = x - 1; column <= x + 1; ++column)
                if (const Color& pixel = picture.at(row * SIZE + column);
                    Vector3(pixel.r - color.r, pixel.g - color.g, pixel.b - color.b).length() < 0.02f)
                    return true;
        return false;
    }

    SharedPtr<DebugInfo> info = makeShared<DebugInfo>();
};

TEST_F(DebugDrawingTest, EachSwitchDrawsItsOwnKindOnTheThingItDescribes) {
    const SharedPtr<Model> model = Model::createQuad();
    model->bindPoses = {{"root", {}}, {"tip", {{}, {0, 0, -2}}, 0}};
    model->visible = false;
    const SharedPtr<Object> object = addModel(model, {-4, 10, 0}, 2.0f);
    object->set_proxy(new Proxy(PT_STATIC));
    object->get_proxy()->addBox(6, 1, 6);

    const auto spot = makeShared<SpotLight>(0.5f, 3.0f);
    spot->setShadowMap(TX_32, TX_32);
    spot->setPosition(5, 10, 5);
    scene->add(spot.get());

    const struct {
        bool DebugInfo::*isOn;
        Color color;
        Vector3 point;
    } marks[] = {
        {&DebugInfo::boundingvolumes, Color::BLUE, {-4, 10, 1.414f}},
        {&DebugInfo::proxies, Color::RED, {-1, 9.5f, 2}},
        {&DebugInfo::skeletons, Color::GREEN, {-4, 10, -2}},
        {&DebugInfo::skeletons, Color::MAGENTA, {-4, 10, -4}},
        {&DebugInfo::collectVolumes, Color::PURPLE, {5, 10, 5}},
    };
    for (const auto& chosen : marks) {
        (*info).*chosen.isOn = true;
        draw();
        for (const auto& mark : marks)
            EXPECT_EQ(shows(mark.color, mark.point), mark.isOn == chosen.isOn) << &mark - marks;
        (*info).*chosen.isOn = false;
    }
}

TEST_F(DebugDrawingTest, CascadesAddTheirVolumes) {
    const SharedPtr<DirectionalLight> sun = addSun({1, 1, -1});
    sun->setShadowMap(TX_32, TX_32);
    info->collectVolumes = true;
    draw();
    // The twelve triangles around the casters, and the twelve edges of a box that stands for the cascade's camera.
    EXPECT_EQ(info->getMesh(DebugInfo::COLLECT_VOLUMES)->indices.count(),
              sun->getShadowMap()->cascadeCount * (12 * 6 + 12 * 2));
}

TEST_F(DebugDrawingTest, FrameSurvivesASecondCameraAndTheEndOfTheInfo) {
    addQuad({0, 10, 0}, 4.0f);
    info->boundingvolumes = true;
    const auto backward = makeShared<Camera>(*camera);
    EXPECT_EQ(backward->debugInfoRef, info);
    backward->rotate(Vector3::UNIT_Z, PI);
    scene->add(backward.get());
    viewport->addCamera(1, backward.get());

    renderer->render();
    camera->debugInfoRef = backward->debugInfoRef = info = nullptr;
    EXPECT_TRUE(shows(Color::BLUE, {0, 10, 2.83f}));
}

} // namespace

} // namespace Zorvik::Test

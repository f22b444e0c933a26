#include "render/PickingRequest.h"
#include "render/RenderTexture.h"
#include "support/RenderFixture.h"

namespace Zorvik::Test {

namespace {

class FramePipelineTest : public RenderTest {
protected:
    /// Has a frame drawn with all kinds of new things, which are gone before it has been.
    void churn() {
        const auto texture = makeShared<RenderTexture>(128, 128);
        texture->addViewport(viewport.get());
        const auto material = lit(Color::WHITE);
        material->addTexture({{}, makeTexture(1, 1, {Color::RED})});
        const auto spot = makeShared<SpotLight>(1.0f, 10.0f);
        spot->setShadowMap(TX_256, TX_256);
        scene->add(spot.get());
        const auto sun = addSun();
        sun->setShadowMap(TX_256, TX_256);
        camera->setLUTTexture(makeTexture(2, 4, std::vector<Color>(8, Color::WHITE)).get());
        addQuad({1, 4, 0}, 1.0f, texture->get_material());
        addModel(Model::createCone(0.5f, 8), {-1, 4, 0}, 1.0f, material);

        const TestWindow other(*renderer, SIZE, SIZE);
        other->addViewport(viewport.get());
        other->pick(80, 64, [](Scene*, Object*, const Vector3&, const Vector3&) {});
        renderer->render();

        scene->clear();
        scene->remove(sun.get());
        scene->add(camera.get());
    }

    Usage usageAfterChurn(int frames) {
        for (int frame = 0; frame < frames; ++frame)
            churn();
        // One frame lets go of the last, and the next deletes what that held.
        draw();
        draw();
        return window.measureUsage();
    }
};

TEST_F(FramePipelineTest, FrameIsDrawnAsItWasCollectedWhileTheCallerGoesOn) {
    const auto material = unlit(Color::RED);
    const auto quad = addQuad({0, 4, 0}, 2.0f, material);
    draw();

    // The job can't begin to draw until the window is let go of.
    window.withContext([&] {
        material->color = Color::GREEN;
        renderer->render();
        material->color = Color::BLUE;
        quad->translate(0, 0, 50);
    });
    EXPECT_PIXEL(colorAt({0, 4, 0}), Color::GREEN);
}

TEST_F(FramePipelineTest, ResourceThatDiesDuringAFrameStillShowsInEveryWindow) {
    const TestWindow newer(*renderer, SIZE, SIZE);
    const auto material = unlit(Color::WHITE);
    material->addTexture({{}, makeTexture(1, 1, {Color::RED})});
    addQuad({0, 4, 0}, 2.0f, material);
    draw();

    newer.withContext([&] {
        renderer->render();
        material->clearTextures();
    });
    EXPECT_PIXEL(colorAt({0, 4, 0}), Color::RED);
}

TEST_F(FramePipelineTest, ChurnLeavesGLObjectsAndMemoryLevel) {
    // A leaked set of targets or shadow maps would take about 1 MB a frame.
    constexpr size_t SLACK = 6 << 20;
    const Usage early = usageAfterChurn(4);
    const Usage late = usageAfterChurn(16);
    EXPECT_EQ(late.glObjects, early.glObjects);
    EXPECT_LT(late.heapBytes, early.heapBytes + SLACK);
}

TEST_F(FramePipelineTest, FinishedRendererDiesWithItsLastWindow) {
    renderer->render();
    renderer->finish();
    const WeakPtr<Renderer> watched = std::exchange(renderer, nullptr);
    EXPECT_FALSE(watched.expired());
    window = {};
    EXPECT_TRUE(watched.expired());
}

} // namespace

} // namespace Zorvik::Test

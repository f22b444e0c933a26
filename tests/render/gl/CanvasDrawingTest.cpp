#include "render/RenderTexture.h"
#include "render/gl/GLWindow.h"
#include "support/RenderFixture.h"

namespace Zorvik::Test {

namespace {

constexpr Vector3 AHEAD(0.0f, 4.0f, 0.0f);

class CanvasDrawingTest : public RenderTest {
protected:
    /// A camera that sees nothing of what `camera` sees, but a quad in the upper half of its own view.
    SharedPtr<Camera> addOtherCamera(const SharedPtr<Material>& material) {
        const auto other = makeShared<Camera>(90.0f, 1.0f, 0.1f, 100.0f);
        other->setPosition(1000, 0, 0);
        scene->add(other.get());
        addQuad({1000, 10, 5}, 10.0f, material);
        return other;
    }

    static SharedPtr<Viewport> addViewport(Canvas& canvas, const SharedPtr<Camera>& viewer, uint32_t x, uint32_t size) {
        const auto added = makeShared<Viewport>(x, 0, size, size);
        added->addCamera(0, viewer.get());
        added->enableClear(Color::BLUE);
        canvas.addViewport(added.get());
        return added;
    }
};

TEST_F(CanvasDrawingTest, ViewportsKeepToTheirRectangles) {
    addSun()->setShadowMap(TX_256, TX_256);
    addQuad(AHEAD, 2.0f, lit(Color::RED));
    addViewport(*window.get(), addOtherCamera(lit(Color::GREEN)), 96, 32);
    draw();
    EXPECT_PIXEL(window.pixel(64, 64), Color::RED);
    EXPECT_PIXEL(window.pixel(112, 104), Color::GREEN);
    EXPECT_PIXEL(window.pixel(96, 127), Color::BLUE);
    EXPECT_PIXEL(window.pixel(95, 127), Color::BLACK);
    EXPECT_PIXEL(window.pixel(112, 95), Color::BLACK);
}

TEST_F(CanvasDrawingTest, HigherLayerIsDrawnOverALowerOneWhateverTheDepth) {
    addSun();
    addQuad({0, 1, 0}, 1.0f, lit(Color::RED));
    const auto overlay = addOtherCamera(lit(Color::GREEN));
    viewport->addCamera(7, overlay.get());
    draw();
    EXPECT_PIXEL(window.pixel(64, 48), Color::GREEN);
    EXPECT_PIXEL(window.pixel(64, 80), Color::RED);

    overlay->disable();
    draw();
    EXPECT_PIXEL(window.pixel(64, 48), Color::RED);
}

TEST_F(CanvasDrawingTest, EachWindowShowsItsOwnPictureAndMayBeReopened) {
    addQuad(AHEAD, 2.0f, unlit(Color::RED));
    const TestWindow second(*renderer, 32, 32);
    addViewport(*second.get(), addOtherCamera(unlit(Color::GREEN)), 0, 32);
    draw();
    EXPECT_PIXEL(window.pixel(64, 64), Color::RED);
    EXPECT_PIXEL(second.pixel(16, 8), Color::GREEN);
    EXPECT_PIXEL(second.pixel(16, 24), Color::BLUE);

    // None of these may disturb the frame that is being drawn.
    const auto& handle = static_cast<const GLWindow&>(*window->getHandle());
    const SDL_Window* before = handle.getSDLWindow();
    renderer->render();
    window->open();
    EXPECT_EQ(handle.getSDLWindow(), before);
    second->close();
    window->close();
    renderer->render();
    second.open();
    draw();
    EXPECT_PIXEL(second.pixel(16, 8), Color::GREEN);
}

TEST_F(CanvasDrawingTest, ResizedWindowIsDrawnAtItsNewSize) {
    addSun();
    addQuad({3.5f, 4, 3.5f}, 1.0f, lit(Color::RED));
    draw();

    window.resize(200, 160);
    viewport->width = window->width;
    viewport->height = window->height;
    draw();
    EXPECT_PIXEL(window.pixel(195, 5), Color::RED);
    EXPECT_PIXEL(window.pixel(120, 40), Color::BLACK);
}

TEST_F(CanvasDrawingTest, RenderTextureShowsTheSameFrameUntilItIsGone) {
    addSun();
    const auto filmed = lit(Color::GREEN);
    auto texture = makeShared<RenderTexture>(32, 32);
    addViewport(*texture, addOtherCamera(filmed), 0, 32);
    addQuad(AHEAD, 4.0f, texture->get_material());
    for (const Color& color : {Color::GREEN, Color::RED}) {
        filmed->color = color;
        draw();
        EXPECT_PIXEL(colorAt({0, 4, 1}), color);
        EXPECT_PIXEL(colorAt({0, 4, -1}), Color::BLUE);
    }

    texture.reset();
    draw();
    EXPECT_PIXEL(colorAt({0, 4, 1}), Color::WHITE);
}

TEST_F(CanvasDrawingTest, EachCameraIsGradedByItsOwnLookUpTable) {
    const auto tableOf = [](auto grade) {
        constexpr uint32_t STEPS = 4;
        const auto level = [](uint32_t step) { return float(step % STEPS) / (STEPS - 1); };
        std::vector<Color> strip;
        for (uint32_t i = 0; i < STEPS * STEPS * STEPS; ++i)
            strip.push_back(grade(level(i), level(i / STEPS), level(i / STEPS / STEPS)));
        return makeTexture(STEPS, STEPS * STEPS, strip);
    };
    addSun();
    addQuad(AHEAD, 2.0f, lit(rgb(0.1f, 0.5f, 0.8f)));
    camera->setLUTTexture(tableOf([](float r, float g, float b) { return rgb(g, b, r); }).get());
    const auto other = addOtherCamera(unlit(rgb(0.1f, 0.5f, 0.8f)));
    other->setLUTTexture(tableOf([](float r, float g, float b) { return rgb(1 - r, 1 - g, 1 - b); }).get());
    addViewport(*window.get(), other, 96, 32);

    for (int frame = 0; frame < 2; ++frame) {
        draw();
        EXPECT_PIXEL(window.pixel(64, 64), rgb(0.5f, 0.8f, 0.1f));
        EXPECT_PIXEL(window.pixel(112, 104), rgb(0.9f, 0.5f, 0.2f));
        EXPECT_PIXEL(window.pixel(112, 120), Color::YELLOW);
    }
}

TEST_F(CanvasDrawingTest, LookUpStripThatIsTooShortIsNotReadPastItsEnd) {
    viewport->enableClear(Color::RED);
    camera->setLUTTexture(makeTexture(64, 65, std::vector<Color>(64 * 65, Color::WHITE)).get());
    log.clear();
    draw();
    EXPECT_PIXEL(window.pixel(64, 64), Color::BLACK);
}

TEST_F(CanvasDrawingTest, EverythingComesBackAfterTheCacheWasReleased) {
    addSun({0, 1, -0.5f})->setShadowMap(TX_128, TX_128);
    const auto spot = makeShared<SpotLight>(1.0f, 10.0f);
    spot->setShadowMap(TX_128, TX_128);
    scene->add(spot.get());
    const auto texture = makeShared<RenderTexture>(32, 32);
    addViewport(*texture, addOtherCamera(unlit(Color::GREEN)), 0, 32);
    addQuad(AHEAD, 4.0f, texture->get_material());
    addModel(Model::createSphere(2), {0, 3, 1}, 0.5f);
    draw();
    const std::vector<Color> before = window.picture();
    EXPECT_NE(colorAt({1.5f, 4, -1.5f}), Color::BLACK);

    renderer->render();
    renderer->releaseCache();
    draw();
    EXPECT_TRUE(window.picture() == before);
}

} // namespace

} // namespace Zorvik::Test

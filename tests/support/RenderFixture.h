#pragma once

#include "render/Light.h"
#include "render/Model.h"
#include "render/Renderer.h"
#include "render/Viewport.h"
#include "runtime/EngineSettings.h"
#include "runtime/Window.h"
#include "scene/Scene.h"
#include "support/LogCapture.h"
#include "support/MathMatchers.h"
#include "support/Usage.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

/// Compares two colours as closely as 8 bits and a little rounding allow.
#define EXPECT_PIXEL(actual, expected) EXPECT_COLOR_NEAR(actual, expected, 0.012f)

namespace Zorvik::Test {

/// An opaque colour.
[[nodiscard]] constexpr Color rgb(float r, float g, float b) {
    return {r, g, b, 1.0f};
}

[[nodiscard]] constexpr Color grey(float level) {
    return rgb(level, level, level);
}

/// The default materials, as the repository's "config.ini" names them.
[[nodiscard]] RendererSettings defaultRendererSettings();

/// An image with alpha. `pixels` run from the bottom row up.
[[nodiscard]] SharedPtr<Texture> makeTexture(uint32_t width, uint32_t height, const std::vector<Color>& pixels);

/// An open window whose picture can be read back from the X server, whatever other tests put in front of it.
class TestWindow {
public:
    TestWindow() = default;
    TestWindow(Renderer& renderer, uint32_t width, uint32_t height);

    [[nodiscard]] Window* get() const { return window.get(); }
    [[nodiscard]] Window* operator->() const { return window.get(); }

    /// Opens it again after it was closed.
    void open() const;

    /// What the last frame showed there, counted from the top left like the mouse. Its alpha is always 1.
    [[nodiscard]] Color pixel(uint32_t x, uint32_t y) const;

    /// Every pixel, row by row from the top.
    [[nodiscard]] std::vector<Color> picture() const;

    /// Waits for the last frame, and calls `work` with the window's OpenGL context current.
    void withContext(const std::function<void()>& work) const;

    [[nodiscard]] Usage measureUsage() const;

    /// Does what a user does who drags the window's corner.
    void resize(uint32_t width, uint32_t height) const;

private:
    Renderer* renderer = nullptr;
    SharedPtr<Window> window;
};

/// The real renderer, drawing `scene` into `window` through one viewport that clears to black. `camera` stands at the
/// origin and looks along +Y with a field of view of 90 degrees, so that at depth y it sees from -y to y. The base
/// light level is 0. A warning or an error that the test leaves in `log` fails it.
///
///     TEST_F(RenderTest, ShowsAQuad) {
///         addQuad({0, 5, 0}, 2, unlit(Color::RED));
///         draw();
///         EXPECT_PIXEL(window.pixel(64, 64), Color::RED);
///     }
class RenderTest : public testing::Test {
protected:
    static constexpr uint32_t SIZE = 128;

    struct Pixel {
        uint32_t x;
        uint32_t y;
    };

    RenderTest();
    ~RenderTest() override;

    /// Replaces `renderer` and `window`, which gets `viewport`.
    void startRenderer(const RendererSettings& settings);

    /// One frame. Picking requests are answered in the frame after the one that draws them.
    void draw();

    /// Where `camera` sees a point of the world, and what the window shows there.
    [[nodiscard]] Pixel project(const Vector3& point) const;
    [[nodiscard]] Color colorAt(const Vector3& point) const;

    [[nodiscard]] static SharedPtr<Material> lit(const Color& color, zMaterialType type = MT_OPAQUE);
    [[nodiscard]] static SharedPtr<Material> unlit(const Color& color, zMaterialType type = MT_OPAQUE);

    /// Adds an object to the scene. With a `material`, all the model's surfaces get that.
    SharedPtr<Object> addModel(const SharedPtr<Model>& model, const Vector3& position, float scale = 1.0f,
                               const SharedPtr<Material>& material = {});

    /// A square that faces the camera.
    SharedPtr<Object> addQuad(const Vector3& position, float size, const SharedPtr<Material>& material = {});

    /// Adds a directional light that shines along `direction`.
    SharedPtr<DirectionalLight> addSun(const Vector3& direction = Vector3::UNIT_Y, const Color& color = Color::WHITE);

    LogCapture log;
    SharedPtr<Renderer> renderer;
    TestWindow window;
    SharedPtr<Scene> scene;
    SharedPtr<Camera> camera;
    SharedPtr<Viewport> viewport;

private:
    void stopRenderer();
};

} // namespace Zorvik::Test

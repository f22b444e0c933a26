/*
 * Starts the OpenGL renderer on an SDL window for a test, draws frames and reads the window's
 * picture back as colours. RenderTest owns the renderer, the window and the scene it draws, while
 * TestWindow wraps one window and keeps a plain pointer to its renderer, so the window has to go
 * first. Whatever reads the picture or borrows the OpenGL context waits for the running frame
 * beforehand. SDL must be initialised before a renderer starts, and is shut down after the last
 * one has stopped.
 */
#include "support/RenderFixture.h"

#include "render/gl/DeferredLightingDevice.h"
#include "render/gl/GLWindow.h"
#include "render/gl/OpenGL.h"
#include "runtime/EventLoop.h"
#include "scene/resources/FreeImageBitmap.h"
#include "support/Files.h"
#include "support/WindowImage.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace Zorvik::Test {

namespace {

// The cast is unchecked, so this is only for windows whose handle is a GLWindow.
GLWindow& handleOf(const Window& window) {
    return static_cast<GLWindow&>(*window.getHandle());
}

void handleEvents() {
    EventLoop::global().pump(false);
    EventLoop::global().update();
}

} // namespace

RendererSettings defaultRendererSettings() {
    // The first six characters of each name are skipped without a look at them, so every material
    // path in the file has to start with this prefix: "../../a/b" becomes "a/b" before it goes to
    // sourcePath(). A slot without an entry keeps its default.
    constexpr std::string_view TO_THE_ROOT = "../../";
    IniFile config;
    EXPECT_TRUE(config.load(sourcePath("config.ini").c_str()));

    RendererSettings settings;
    for (size_t slot = 0; slot < settings.materials.size(); ++slot)
        if (const zIniParam* name = config.get("GL4Deferred", RendererSettings::keyOf(RendererSettings::Slot(slot))))
            settings.materials[slot] = sourcePath(name->text.c_str() + TO_THE_ROOT.size()).c_str();
    return settings;
}

SharedPtr<Texture> makeTexture(uint32_t width, uint32_t height, const std::vector<Color>& pixels) {
    const auto bitmap = makeShared<FreeImageBitmap>(width, height, 32u);
    EXPECT_EQ(pixels.size(), width * height);
    // The bytes of a pixel are stored as blue, green, red, alpha. At 32 bits a row needs no
    // padding, so one running pointer covers the whole image. Channels have to lie in [0, 1]: 0.5
    // gives 127.5, which rounds to 128.
    auto* byte = const_cast<uint8_t*>(bitmap->getBits());
    for (const Color& pixel : pixels)
        for (const float channel : {pixel.b, pixel.g, pixel.r, pixel.a})
            *byte++ = static_cast<uint8_t>(std::lround(channel * 255.0f));
    return makeShared<Texture>(String(), bitmap);
}

TestWindow::TestWindow(Renderer& renderer, uint32_t width, uint32_t height)
    : renderer(&renderer), window(renderer.createWindow(width, height, false)) {
    open();
}

void TestWindow::open() const {
    window->open();
    // This is repeated at every opening, and skipped for a window that failed to open.
    if (window->isOpen())
        keepWindowImage(handleOf(*window).getSDLWindow());
}

void TestWindow::withContext(const std::function<void()>& work) const {
    renderer->waitForFrame();
    const GLWindow::Current current(handleOf(*window));
    // A failed ASSERT returns from this function, so `work` doesn't run without a context. That
    // macro also requires the return type to be void, which is why measureUsage() gets its result
    // out through a capture.
    ASSERT_TRUE(current) << "The window is closed, or has no OpenGL context";
    work();
}

std::vector<Color> TestWindow::picture() const {
    renderer->waitForFrame();
    return readWindowImage(handleOf(*window).getSDLWindow(), window->width, window->height);
}

Color TestWindow::pixel(uint32_t x, uint32_t y) const {
    // An x that is too large would silently land in the next row: in a window 128 wide, (128, 0)
    // has the same index as (0, 1). A y that is too large runs past the end, where at() throws.
    EXPECT_LT(x, window->width);
    return picture().at(y * window->width + x);
}

Usage TestWindow::measureUsage() const {
    Usage usage;
    withContext([&] { usage = Usage::measure(); });
    return usage;
}

void TestWindow::resize(uint32_t width, uint32_t height) const {
    renderer->waitForFrame();
    SDL_Window* sdlWindow = handleOf(*window).getSDLWindow();
    SDL_SetWindowSize(sdlWindow, int(width), int(height));

    // SDL reports only those changes that it didn't ask for itself.
    SDL_Event event{SDL_WINDOWEVENT};
    event.window.windowID = SDL_GetWindowID(sdlWindow);
    event.window.event = SDL_WINDOWEVENT_RESIZED;
    event.window.data1 = int(width);
    event.window.data2 = int(height);
    // The handmade event goes straight to the event loop, and handleEvents() then lets the loop
    // process what else is waiting.
    EventLoop::global().dispatch(event);
    handleEvents();
}

RenderTest::RenderTest()
    : scene(makeShared<Scene>()), camera(makeShared<Camera>(90.0f, 1.0f, 0.1f, 100.0f)),
      viewport(makeShared<Viewport>(0, 0, SIZE, SIZE)) {
    // This comes before startRenderer(), which opens a window. The viewport also has to exist by
    // then, because it is attached to that window.
    EXPECT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    scene->add(camera.get());
    viewport->addCamera(0, camera.get());
    viewport->enableClear(Color::BLACK);
    startRenderer(defaultRendererSettings());
}

RenderTest::~RenderTest() {
    stopRenderer();
    SDL_Quit();
    // The log is checked last, so that messages from shutting down the renderer count too.
    EXPECT_EQ(log.warnings(), LogCapture::Lines());
    EXPECT_EQ(log.errors(), LogCapture::Lines());
}

void RenderTest::startRenderer(const RendererSettings& settings) {
    // Does no harm on the first call, when there is no renderer yet.
    stopRenderer();
    renderer = makeShared<OpenGL4Renderer>(settings);
    renderer->setBaseLightLevel(0.0f);
    window = TestWindow(*renderer, SIZE, SIZE);
    window->addViewport(viewport.get());
}

void RenderTest::stopRenderer() {
    if (renderer)
        renderer->finish();
    // The window goes before the renderer that it points to. The events left over from closing it
    // are handled at the end, so that they don't reach the next window.
    window = {};
    renderer.reset();
    handleEvents();
}

void RenderTest::draw() {
    renderer->render();
    renderer->waitForFrame();
}

RenderTest::Pixel RenderTest::project(const Vector3& point) const {
    // Dividing by w below gives coordinates from -1 to 1 across the viewport. The point has to be
    // in front of the camera and inside its view, since the result is unsigned.
    const Vector4 clip = (camera->getProjection() * camera->get_xForm().inverse()) * Vector4(point, 1.0f);
    const auto toPixel = [&](float coordinate, uint32_t extent) {
        return static_cast<uint32_t>((coordinate / clip.w + 1.0f) / 2.0f * static_cast<float>(extent));
    };
    // The viewport counts y from the bottom and the window from the top, hence the flip. With SIZE
    // at 128, a coordinate of 0.5 on both axes becomes 96 from the left, and 128 - 1 - 0 - 96 = 31
    // from the top.
    return {viewport->x + toPixel(clip.x, viewport->width),
            window->height - 1 - viewport->y - toPixel(clip.y, viewport->height)};
}

Color RenderTest::colorAt(const Vector3& point) const {
    const auto [x, y] = project(point);
    return window.pixel(x, y);
}

SharedPtr<Material> RenderTest::lit(const Color& color, zMaterialType type) {
    auto material = makeShared<Material>(type);
    material->color = color;
    return material;
}

SharedPtr<Material> RenderTest::unlit(const Color& color, zMaterialType type) {
    SharedPtr<Material> material = lit(color, type);
    material->set_mode(DM_EMISSIVE);
    return material;
}

SharedPtr<Object> RenderTest::addModel(const SharedPtr<Model>& model, const Vector3& position, float scale,
                                       const SharedPtr<Material>& material) {
    // The material is set on the model itself, so a model that the caller passes in keeps it
    // afterwards. Null leaves the model's own materials.
    if (material)
        model->setMaterial(material.get());
    auto object = makeShared<Object>();
    object->set_model(model.get());
    object->setPosition(position);
    object->setScale(scale);
    scene->add(object.get());
    return object;
}

SharedPtr<Object> RenderTest::addQuad(const Vector3& position, float size, const SharedPtr<Material>& material) {
    return addModel(Model::createQuad(), position, size, material);
}

SharedPtr<DirectionalLight> RenderTest::addSun(const Vector3& direction, const Color& color) {
    auto sun = makeShared<DirectionalLight>();
    sun->setRotation(Quaternion(direction));
    sun->color = color;
    scene->add(sun.get());
    return sun;
}

} // namespace Zorvik::Test

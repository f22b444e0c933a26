/*
 * Measures what the renderer costs with thousands of cubes: the time of a lit frame against a bare
 * OpenGL loop, the time to collect each visible object, and the heap allocations of a frame. Each
 * benchmark builds a `Stage` and warms it up before the timed loop, because the first frames
 * upload meshes and compile shaders. Where OpenGL can't be used, `warmUp` marks the benchmark as
 * skipped and the benchmark returns at once, so its target has no figure.
 */
#include "Allocations.h"
#include "Ratio.h"

#include "render/gl/DeferredLightingDevice.h"
#include "render/gl/GLMesh.h"
#include "render/gl/GLWindow.h"
#include "render/gl/OpenGL.h"
#include "scene/OctreePartition.h"
#include "support/RandomMath.h"
#include "support/RenderFixture.h"

#include <SDL.h>

#include <cmath>

namespace Zorvik {
namespace {

constexpr uint32_t WIDTH = 1280;
constexpr uint32_t HEIGHT = 720;
constexpr float ASPECT = float(WIDTH) / HEIGHT;
constexpr float FIELD_OF_VIEW = 60.0f;

constexpr uint32_t FEW = 5'000;
constexpr uint32_t MANY = 50'000;
// The cubes share this many models, so each model serves 5 cubes in the small scene and 50 in the
// large one.
constexpr uint32_t COLOR_COUNT = 1'000;
constexpr uint32_t LIGHT_COUNT = 32;
constexpr int WARM_UP_FRAMES = 3;

/// Cubes of many colours, turned at random, in a rough wall that just fills the view. A sun shines on them, and so do
/// point lights that each reach across a quarter of the picture's height.
class Stage {
public:
    explicit Stage(uint32_t cubeCount) {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        renderer = makeShared<OpenGL4Renderer>(Test::defaultRendererSettings());
        window = renderer->createWindow(WIDTH, HEIGHT, false);
        // Otherwise each swap would wait for the display, and the times would show its refresh
        // rate.
        window->set_VSync(false);
        window->open();

        const auto viewport = makeShared<Viewport>(0, 0, WIDTH, HEIGHT);
        viewport->addCamera(0, camera.get());
        viewport->enableClear(Color::BLACK);
        window->addViewport(viewport.get());
        scene->add(camera.get());

        // A wall as wide as the picture has `rows * ASPECT` columns, so the count is about `rows *
        // rows * ASPECT`. For 5,000 cubes that makes 53 rows, for 50,000 it makes 167. At least
        // two cubes are needed, as one would give no row and a division by zero in `addCubes`.
        const auto rows = static_cast<uint32_t>(std::sqrt(float(cubeCount) / ASPECT));
        addCubes(cubeCount, rows);
        addLights(float(rows));
    }

    // Runs before any member is destroyed, so the renderer finishes while the window, the scene
    // and the cubes still exist.
    ~Stage() { renderer->finish(); }

    [[nodiscard]] GLWindow& getHandle() const { return static_cast<GLWindow&>(*window->getHandle()); }

    /// Has everything uploaded and compiled. False, with the benchmark skipped, if nothing can be drawn.
    bool warmUp(benchmark::State& state) const {
        // The temporary makes the context current for this check only. It is gone before `render`
        // is called.
        if (!GLWindow::Current(getHandle())) {
            state.SkipWithError("There is no display with OpenGL 4.2");
            return false;
        }
        for (int frame = 0; frame < WARM_UP_FRAMES; ++frame)
            renderer->render();
        // `render` can return before its frame is done. Waiting here keeps the warm-up out of the
        // timing and leaves the renderer idle for callers that use the context or the GL functions
        // themselves.
        renderer->waitForFrame();
        return true;
    }

    SharedPtr<Renderer> renderer;
    SharedPtr<Window> window;
    // The far plane is well behind either wall: 53 rows stand 46 units away, 167 rows 145 units.
    SharedPtr<Camera> camera = makeShared<Camera>(FIELD_OF_VIEW, ASPECT, 1.0f, 500.0f);
    std::vector<SharedPtr<Object>> cubes;

private:
    /// The wall has a cube to each square unit. `across` and `up` run from 0 to 1 over the picture.
    static Vector3 onWall(float across, float up, float height) {
        // At this distance the field of view is exactly as high as the wall. For a height of 53 it
        // is 26.5 / tan 30°, or 45.9.
        const float distance = height / 2.0f / std::tan(toRadians(FIELD_OF_VIEW / 2.0f));
        return {(across - 0.5f) * height * ASPECT, distance, (up - 0.5f) * height};
    }

    Color randomColor() {
        const Vector3 rgb = random.vector(0.2f, 1.0f);
        return Test::rgb(rgb.x, rgb.y, rgb.z);
    }

    void addCubes(uint32_t count, uint32_t rows) {
        std::vector<SharedPtr<Model>> models;
        for (uint32_t i = 0; i < COLOR_COUNT; ++i) {
            // The reference stays good while `models` grows, since the vector moves only the
            // pointers.
            Material& material = *models.emplace_back(Model::createCube())->getSurface(0)->material;
            material.color = randomColor();
            material.specularIntensity = 0.5f;
            material.specularPower = 32.0f;
        }

        // Rounded up, so that the last column may be partly empty: 5,000 cubes in 53 rows take 95
        // columns, which have room for 5,035.
        const uint32_t columns = (count + rows - 1) / rows;
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t column = i / rows;
            // Fills the wall column by column. With 53 rows, cube 54 is in column 1 and row 1, and
            // the halves put it in the middle of its cell.
            const Vector3 place =
                onWall((float(column) + 0.5f) / float(columns), (float(i % rows) + 0.5f) / float(rows), float(rows));
            Object& cube = *cubes.emplace_back(makeShared<Object>());
            cube.set_model(models[i % COLOR_COUNT].get());
            // Pushes cubes up to two units back, so that they lie at different depths.
            cube.setPosition(place + Vector3::UNIT_Y * random.between(0.0f, 2.0f));
            cube.setRotation(random.rotation());
            cube.setScale(0.8f);
            scene->add(&cube);
        }
    }

    void addLights(float wallHeight) {
        const auto sun = makeShared<DirectionalLight>();
        sun->setRotation(Quaternion(Vector3(1, 2, -2)));
        sun->color = Test::grey(0.5f);
        scene->add(sun.get());

        for (uint32_t i = 0; i < LIGHT_COUNT; ++i) {
            // The radius grows with the wall, so a light covers the same part of the picture at
            // either cube count.
            const auto light = makeShared<PointLight>(wallHeight / 8.0f);
            // Two units nearer to the camera than the wall's front.
            light->setPosition(onWall(random.between(0, 1), random.between(0, 1), wallHeight) - Vector3::UNIT_Y * 2.0f);
            light->color = randomColor();
            scene->add(light.get());
        }
    }

    Test::RandomMath random;
    SharedPtr<Scene> scene = makeShared<Scene>(new OctreePartition);
};

/// The colour takes the same way as in the engine's shaders: as a uniform of the fragment stage it would double the
/// loop's time on a software driver.
GLuint linkUnlitProgram() {
    constexpr std::pair<GLenum, const char*> SOURCES[] = {
        {GL_VERTEX_SHADER, "#version 420\n layout(location = 0) in vec3 position; uniform mat4 toClip;"
                           "uniform vec4 color; flat out vec4 tint;"
                           "void main() { gl_Position = toClip * vec4(position, 1.0); tint = color; }"},
        {GL_FRAGMENT_SHADER, "#version 420\n flat in vec4 tint; out vec4 result; void main() { result = tint; }"},
    };
    const GLuint program = glCreateProgram();
    for (const auto& [type, source] : SOURCES) {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
    }
    glLinkProgram(program);
    return program;
}

/// The same cubes straight into the window, with their matrices worked out beforehand.
void bareLoop(benchmark::State& state) {
    const Stage stage(FEW);
    if (!stage.warmUp(state))
        return;

    std::vector<std::pair<Matrix4x4, Color>> cubes;
    // The product takes a vertex straight from the cube's own space to clip space, which leaves
    // the timed loop only the calls to OpenGL.
    for (const SharedPtr<Object>& cube : stage.cubes)
        cubes.emplace_back(stage.camera->getProjection().matrix * cube->get_xForm().getMatrix(),
                           cube->get_model()->getSurface(0)->material->color);

    GLWindow& window = stage.getHandle();
    // Stays current to the end of the function, as all the calls below need a context on this
    // thread. `mesh` is declared later and so destroyed before the context is let go, and both go
    // before the stage.
    const GLWindow::Current current(window);
    const GLuint program = linkUnlitProgram();
    const GLint toClipLocation = glGetUniformLocation(program, "toClip");
    const GLint colorLocation = glGetUniformLocation(program, "color");
    const GLMesh mesh(*cubeMesh());
    const auto indexCount = static_cast<GLsizei>(cubeMesh()->indices.count());
    glUseProgram(program);
    mesh.bindVertexArray();

    const auto drawFrame = [&] {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (const auto& [toClip, color] : cubes) {
            glUniformMatrix4fv(toClipLocation, 1, GL_FALSE, toClip.data());
            glUniform4f(colorLocation, color.r, color.g, color.b, color.a);
            // The null pointer is an offset of zero into the index buffer that belongs to the
            // vertex array.
            glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
        }
        window.swapBuffers();
    };
    // Untimed, since a driver may put off part of its work on a new program until the first draw.
    drawFrame();
    for (auto _ : state)
        drawFrame();
    // OpenGL keeps an error until it is asked for, so one check covers the whole run. It also
    // catches shaders that failed to link, because `glUseProgram` refuses such a program.
    if (glGetError() != GL_NO_ERROR)
        state.SkipWithError("OpenGL refused a call");
}
// Real time includes waiting for the driver and for other threads. The CPU time that is shown
// covers the whole process, not just the calling thread.
BENCHMARK(bareLoop)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

/// Each call waits for the frame before, so it takes as long as a frame does.
void litFrame(benchmark::State& state) {
    const Stage stage(FEW);
    if (!stage.warmUp(state))
        return;
    // Puts a frame under way, so that the first timed call has one to wait for like all the
    // others.
    stage.renderer->render();
    for (auto _ : state)
        stage.renderer->render();
}
BENCHMARK(litFrame)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void collection(benchmark::State& state, uint32_t count) {
    const Stage stage(count);
    if (!stage.warmUp(state))
        return;

    const WeakPtr<Window> windows[] = {stage.window};
    DrawingState frame;
    int64_t visible = 0;
    for (auto _ : state) {
        frame.collect(windows);
        // The stage has one window with one viewport and one camera, hence the zeros.
        visible += frame.windows[0]->viewports[0]->cameras[0]->collector.lists.opaque.count();
        frame.clear();
    }
    // Counts the cubes that were really collected, not all in the scene, so the cost per item can
    // be compared between the two sizes.
    state.SetItemsProcessed(visible);
}
BENCHMARK_CAPTURE(collection, few, FEW)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(collection, many, MANY)->UseRealTime()->MeasureProcessCPUTime();

/// A software driver allocates for each draw, so that one call is cut off. All the rest of the frame runs.
void steadyFrame(benchmark::State& state) {
    const Stage stage(FEW);
    if (!stage.warmUp(state))
        return;

    // The OpenGL functions are pointers that were loaded at run time, so one can be exchanged. The
    // renderer is idle here after `warmUp`.
    const auto draw = std::exchange(glDrawRangeElements, [](GLenum, GLuint, GLuint, GLsizei, GLenum, const void*) {});
    const Bench::Allocations allocations;
    for (auto _ : state) {
        stage.renderer->render();
        // Has the whole frame done within its iteration, so that its allocations are counted, and
        // leaves no frame under way when the loop ends.
        stage.renderer->waitForFrame();
    }
    allocations.report(state);
    // The pointer serves the whole program; without this, later benchmarks would draw nothing
    // through it.
    glDrawRangeElements = draw;
}
BENCHMARK(steadyFrame)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

const Bench::AtMost drawing{"5,000 cubes, a sun and 32 point lights / bare unlit GL loop", "litFrame", "bareLoop", 2.0};
const Bench::AtMost collecting{"Collection per visible object, 50,000 / 5,000", "collection/many", "collection/few",
                               2.0};
const Bench::CounterAtMost allocating{"Heap allocations in a frame of 5,000 cubes", "steadyFrame", "allocations", 100};

} // namespace
} // namespace Zorvik

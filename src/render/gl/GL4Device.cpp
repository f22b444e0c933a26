/*
 * Turns render records into OpenGL calls, one pass at a time. A pass binds a target, sets the
 * viewport and camera, and then draws. A draw puts its uniforms into one set of values that lasts
 * from call to call, and `apply` then binds mesh, matrices, program and textures and hands the
 * uniforms over. Bindings are remembered by address so that repeated ones are skipped, which holds
 * only until other code uses the context. Each begin function needs its end function, or its state
 * leaks into the next pass.
 */
#include "render/gl/GL4Device.h"

#include "render/RenderShadowMap.h"
#include "render/gl/GLCanvas.h"
#include "render/gl/GLMesh.h"
#include "render/gl/GLShadowMap.h"
#include "render/gl/GLWindow.h"
#include "render/gl/OpenGL.h"
#include "runtime/Window.h"

#include <bit>
#include <cmath>

namespace Zorvik {

namespace {

// The uniform block holds the bone palette of an object that has one, and otherwise the view and projection matrices.
constexpr GLuint UNIFORM_BLOCK_BINDING = 3;
// A palette of more than `MAX_BONES` matrices would not fit, and OpenGL would refuse the write.
constexpr GLsizeiptr UNIFORM_BLOCK_SIZE = RenderObject::MAX_BONES * sizeof(Matrix4x4);

constexpr uint32_t G_BUFFER_UNIT = 0;
constexpr uint32_t LUT_SOURCE_UNIT = 1;
// Shadow layers count up from here: layer 0 is at unit 3, layer 1 at 4 and layer 2 at 5, the last
// unit that `Bindings` tracks.
constexpr uint32_t FIRST_SHADOW_UNIT = 3;

constexpr float SHADOW_SLOPE_BIAS = 2.5f;
constexpr float SHADOW_CONSTANT_BIAS = 10.0f;

/// Maps clip space, from -1 to 1, to texture space, from 0 to 1.
constexpr Matrix4x4 CLIP_TO_TEXTURE(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1);

// About 4.3 seconds, so a GPU that hangs delays `present` but can't block it for good.
constexpr GLuint64 FENCE_TIMEOUT_NS = UINT32_MAX;

// Needs a `GLCanvas` whose targets have been created, since the callers use them at once.
const GLCanvas& targetsOf(const RenderCanvas& canvas) {
    return *static_cast<const GLCanvas*>(canvas.gpuCanvas);
}

Vector4 toVector(const Color& color) {
    return {color.r, color.g, color.b, color.a};
}

/// Where `view` sees the object, and how large, but not turned at all.
Matrix4x4 facingTheCamera(const Matrix4x4& view, const Transform& world) {
    return Transform({}, (view * Vector4(world.get_position(), 1.0f)).xyz(), world.get_scale()).getMatrix();
}

// The offset counts bytes: a surface whose first index is 300 starts 300 * 4 = 1200 bytes into the
// buffer. The index buffer is that of the bound vertex array, so `apply` must have succeeded
// before.
void drawElements(const RenderSurface& surface) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): OpenGL takes an offset into the index buffer as a pointer.
    const auto* offset = reinterpret_cast<const void*>(surface.firstIndex * sizeof(uint32_t));
    glDrawRangeElements(static_cast<GLenum>(surface.primitiveType), surface.firstVertex, surface.lastVertex,
                        static_cast<GLsizei>(surface.indexCount), GL_UNSIGNED_INT, offset);
}

void writeColor(GLboolean on) {
    glColorMask(on, on, on, on);
}

} // namespace

// The context only stores the lambda here, and runs it when it is created, so it may refer to
// members that are not constructed yet.
GL4Device::GL4Device(boost::function<void()> onContextReady)
    : context([this] { onContextCreated(); }), onContextReady(std::move(onContextReady)) {}

void GL4Device::createWindow(Window& window, Renderer& renderer) {
    window.setHandle(makeShared<GLWindow>(window, renderer, context, callQueue));
}

// Leaves the uniform buffer bound to `GL_UNIFORM_BUFFER`, because `uploadMatrices` writes to
// whatever is bound there.
void GL4Device::onContextCreated() {
    GLuint uniformBuffer = 0;
    glGenBuffers(1, &uniformBuffer);
    glBindBuffer(GL_UNIFORM_BUFFER, uniformBuffer);
    glBufferData(GL_UNIFORM_BUFFER, UNIFORM_BLOCK_SIZE, nullptr, GL_STREAM_DRAW);
    glBindBufferRange(GL_UNIFORM_BUFFER, UNIFORM_BLOCK_BINDING, uniformBuffer, 0, UNIFORM_BLOCK_SIZE);

    // The scissor test stays on for good: clears ignore the viewport, and the scissor rectangle is
    // what confines them.
    for (const GLenum capability : {GL_PROGRAM_POINT_SIZE, GL_SCISSOR_TEST, GL_DEPTH_TEST, GL_CULL_FACE})
        glEnable(capability);
    glDepthFunc(GL_LEQUAL);
    // This only sets the amounts. They take effect between `beginShadowMap` and `endShadowMap`.
    glPolygonOffset(SHADOW_SLOPE_BIAS, SHADOW_CONSTANT_BIAS);

    onContextReady();
    checkGLError();
}

void GL4Device::forgetBindings() {
    bound = {};
}

void GL4Device::present(const RenderWindow& window) {
    const auto width = static_cast<GLint>(window.width);
    const auto height = static_cast<GLint>(window.height);
    // The scissor rectangle cuts off blits too, so it must span the window before the copy.
    setViewport({0, 0, window.width, window.height});
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    targetsOf(window).composition->bindRead();
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // Waiting for the picture before this one keeps the CPU at most one frame ahead of the GPU.
    if (auto* fence = static_cast<GLsync>(frameFence)) {
        glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, FENCE_TIMEOUT_NS);
        glDeleteSync(fence);
    }
    // Marks the end of this picture's commands, for the next call to wait on.
    frameFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    static_cast<GLWindow*>(window.windowHandle)->swapBuffers();
}

void GL4Device::setViewport(const PixelRect& rect) {
    const auto [x, y, width, height] = std::bit_cast<std::array<GLint, 4>>(rect);
    glViewport(x, y, width, height);
    glScissor(x, y, width, height);
}

void GL4Device::clear(const Color& color) {
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GL4Device::bindGBuffer(const RenderCanvas& canvas) {
    targetsOf(canvas).gBuffer->bindDraw();
}

void GL4Device::bindComposition(const RenderCanvas& canvas) {
    targetsOf(canvas).composition->bindDraw();
}

void GL4Device::bindLUTSource(const RenderCanvas& canvas) {
    targetsOf(canvas).lutSource->bindDraw();
}

void GL4Device::bindGBufferTextures(const RenderCanvas& canvas) {
    bindTextures(*targetsOf(canvas).gBuffer, G_BUFFER_UNIT);
}

void GL4Device::bindLUTSourceTextures(const RenderCanvas& canvas) {
    bindTextures(*targetsOf(canvas).lutSource, LUT_SOURCE_UNIT);
}

void GL4Device::bindTextures(const GLRenderTarget& target, uint32_t firstUnit) {
    for (uint32_t i = 0; i < target.getTextureCount(); ++i)
        bindTexture(target.getTexture(i), firstUnit + i);
}

// Compares addresses, not contents. A null entry, as `forgetBindings` leaves it, matches no
// texture and so forces the bind.
void GL4Device::bindTexture(const GLTexture& texture, uint32_t unit) {
    if (std::exchange(bound.textures[unit], &texture) != &texture)
        texture.bind(unit);
}

void GL4Device::beginShadowMap(const RenderShadowMap& map, uint32_t layer) {
    static_cast<const GLShadowMap*>(map.gpuObject)->getLayer(layer).bindDraw();
    setViewport({0, 0, map.width, map.height});
    // Casters that lie before the near plane are flattened onto it.
    glEnable(GL_DEPTH_CLAMP);
    glEnable(GL_POLYGON_OFFSET_FILL);
}

void GL4Device::endShadowMap() {
    glDisable(GL_DEPTH_CLAMP);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Source and target are summed unweighted: 0.25 in the picture and 0.5 from a light give 0.75.
// Depth writes are off because later lights still test against the depth of the surfaces.
void GL4Device::beginLighting() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDepthMask(GL_FALSE);
}

void GL4Device::endLighting() {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// The stencil must start at zero, since `drawLightVolume` counts up and down from there and takes
// any other value for a mark.
void GL4Device::beginStencilLighting() {
    beginLighting();
    glClear(GL_STENCIL_BUFFER_BIT);
}

// Also undoes what `drawFullScreenLight` and `drawLightVolume` leave switched, as they don't
// restore it themselves.
void GL4Device::endStencilLighting() {
    endLighting();
    glEnable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_DEPTH_CLAMP);
    glDepthFunc(GL_LEQUAL);
}

void GL4Device::beginTransparent() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void GL4Device::endTransparent() {
    glDisable(GL_BLEND);
}

// The target holds integers, which `glClear` can't clear, hence `glClearBufferuiv`. Pixels that
// nothing covers keep the ID 0. The depth is not cleared here but by `setCamera`, which therefore
// has to follow.
void GL4Device::beginPicking(const RenderCanvas& canvas) {
    constexpr GLuint NO_HIT[4] = {};
    targetsOf(canvas).picking->bindDraw();
    setViewport({0, 0, canvas.width, canvas.height});
    glClearBufferuiv(GL_COLOR, 0, NO_HIT);
}

// The two integers of the pixel land in `id` and, bit for bit, in `distance`. Rows count from the
// bottom, as OpenGL has it. If the read fails, the zeros remain, which look like a pixel that
// nothing covers.
GL4Device::PickedPixel GL4Device::readPickingPixel(const RenderCanvas& canvas, uint32_t x, uint32_t y) {
    PickedPixel pixel{};
    targetsOf(canvas).picking->bindRead();
    glReadPixels(static_cast<GLint>(x), static_cast<GLint>(y), 1, 1, GL_RG_INTEGER, GL_UNSIGNED_INT, &pixel);
    return pixel;
}

// Call it after the target and viewport are set, as the clear reaches only the bound target within
// the scissor rectangle, and only while depth writes are on.
void GL4Device::setCamera(const RenderCamera& newCamera) {
    glClear(GL_DEPTH_BUFFER_BIT);
    camera = &newCamera;
    uniformValues[zCameraPos].set(camera->transform.get_position());
    viewAndProjection = {camera->view, camera->projection.matrix};
    // The new matrices lie at the same address as the old ones, so without this `uploadMatrices`
    // would take them for already uploaded.
    bound.uniformBlock = nullptr;
}

// Skips the upload if the same address was uploaded last. Matrices that change in place therefore
// need `bound.uniformBlock` reset first.
void GL4Device::uploadMatrices(std::span<const Matrix4x4> matrices) {
    if (std::exchange(bound.uniformBlock, matrices.data()) != matrices.data())
        glBufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(matrices.size_bytes()), matrices.data());
}

// Checks everything before it binds anything, so a refused draw leaves the bindings alone. Callers
// must set their uniforms beforehand, because this hands them to the program.
bool GL4Device::apply(const RenderSurface& surface, const RenderMaterial& material,
                      std::span<const Matrix4x4> palette) {
    const auto* mesh = static_cast<const GLMesh*>(surface.gpuMesh);
    auto* program = static_cast<GLShaderSet*>(material.gpuShaderSet);
    if (!mesh || !program || !program->isLinked())
        return false;

    if (std::exchange(bound.mesh, mesh) != mesh)
        mesh->bindVertexArray();
    uploadMatrices(palette.empty() ? viewAndProjection : palette);
    applyMaterial(material, *program);
    return true;
}

void GL4Device::applyMaterial(const RenderMaterial& material, GLShaderSet& program) {
    if (std::exchange(bound.program, &program) != &program)
        program.use();
    for (const GPUObject* texture : material.textures)
        bindTexture(*static_cast<const GLTexture*>(texture), 0);

    uniformValues[zColor].set(toVector(material.color));
    uniformValues[zSpecInt].set(material.specularIntensity);
    uniformValues[zSpecPow].set(material.specularPower);
    // Comes last, to hand over the material's values together with those that the callers set.
    program.applyUniforms(uniformValues);
}

void GL4Device::drawSurface(const RenderObject& object, const RenderSurface& surface, const RenderMaterial& material) {
    const Matrix4x4& world = object.transform.getMatrix();
    uniformValues[zModelXform].set(world);
    // A sprite keeps its place and size but drops its rotation and the camera's, so the view is
    // already part of its matrix and only the projection is left to apply.
    uniformValues[zModelViewProj].set(surface.useSpriteHack
                                          ? camera->projection.matrix * facingTheCamera(camera->view, object.transform)
                                          : camera->viewProjection * world);
    if (!apply(surface, material, object.boneMatrices))
        return;

    drawElements(surface);
    // The second draw shows the back faces by culling the front ones. Culling must then return to
    // back faces, which other draws count on.
    if (material.dualSided) {
        glCullFace(GL_FRONT);
        drawElements(surface);
        glCullFace(GL_BACK);
    }
}

// The light's scale is its range, not part of its pose, so the matrix is built without it. A
// directional light shines along its negative y axis.
void GL4Device::setLight(const RenderLight& light) {
    const Transform unscaled(light.transform.get_quaternion(), light.transform.get_position());
    uniformValues[zModelXform].set(unscaled.getMatrix());
    uniformValues[zLightColor].set(toVector(light.color));

    if (light.type == LT_DIRECTIONAL)
        uniformValues[zLightDir].set(-unscaled.getMatrix().column(1).xyz());
    else
        uniformValues[zLightRange].set(light.transform.get_scale().y);

    // The coefficient stretches the cosines between the outer and inner cone to the range 0 to 1.
    // With angles of 90 and 60 degrees, given in radians, the halves have cosines of 0.707 and
    // 0.866, so it is 1 / 0.159, or about 6.3.
    if (light.type == LT_SPOT) {
        const float cosOuter = std::cos(light.angle / 2.0f);
        uniformValues[zLightFalloff].set(cosOuter);
        uniformValues[zLightCoefficient].set(1.0f / (std::cos(light.innerAngle / 2.0f) - cosOuter));
    }
    if (light.shadow)
        setShadow(*light.shadow);
}

// Takes world positions straight to texture coordinates and depth: a clip coordinate of -1 becomes
// 0, and 1 becomes 1. The uniforms for the layers must have consecutive indices.
void GL4Device::setShadow(const RenderShadowMap& map) {
    for (uint32_t layer = 0; layer < map.cameras.count(); ++layer) {
        bindTextures(static_cast<const GLShadowMap*>(map.gpuObject)->getLayer(layer), FIRST_SHADOW_UNIT + layer);
        uniformValues[zWorldToShadow0 + layer].set(CLIP_TO_TEXTURE * map.cameras[layer]->viewProjection);
    }
}

void GL4Device::drawFullScreenLight(const RenderSurface& screen, const RenderMaterial& material,
                                    const RenderLight* light) {
    if (light)
        setLight(*light);
    if (!apply(screen, material))
        return;
    // The triangle lies on the far plane, so it is behind exactly those pixels that show a surface.
    glDepthMask(GL_FALSE);
    // The triangle has depth 1. Over a surface at 0.6 the test 1 > 0.6 passes, while over empty
    // background 1 > 1 fails.
    glDepthFunc(GL_GREATER);
    drawElements(screen);
}

// Needs `beginStencilLighting` before it. The stencil test stays on and the marks are wiped, so a
// full-screen light drawn afterwards in the same pass would light nothing: those belong before the
// volumes.
void GL4Device::drawLightVolume(const RenderLight& light, const RenderMaterial& material) {
    setLight(light);
    uniformValues[zModelViewProj].set(camera->viewProjection * light.transform.getMatrix());
    if (!apply(light.volume, material))
        return;

    glEnable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_CLAMP); // A volume that the far plane cut open would light nothing there.

    // A surface lies in the volume if it hides the volume's back but not its front.
    glDepthFunc(GL_LEQUAL);
    glStencilFunc(GL_ALWAYS, 0, 0);
    // Only faces that fail the depth test count. A surface inside hides just the back: 1. One in
    // front hides both: 1 - 1 = 0. One behind hides neither: 0. Wrapping matters because the front
    // may be drawn first, taking 0 to 255, which the back must bring to 0 again.
    glStencilOpSeparate(GL_BACK, GL_KEEP, GL_INCR_WRAP, GL_KEEP);
    glStencilOpSeparate(GL_FRONT, GL_KEEP, GL_DECR_WRAP, GL_KEEP);
    writeColor(GL_FALSE);
    drawElements(light.volume);

    // The first face to reach a marked pixel lights it, and wipes the mark.
    glDepthFunc(GL_ALWAYS);
    glStencilFunc(GL_NOTEQUAL, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_ZERO);
    writeColor(GL_TRUE);
    drawElements(light.volume);
}

// Switching the depth test off stops depth writes as well, so the stored depth survives.
void GL4Device::drawOverlay(const RenderSurface& screen) {
    if (!apply(screen, screen.material))
        return;
    glDisable(GL_DEPTH_TEST);
    drawElements(screen);
    glEnable(GL_DEPTH_TEST);
}

} // namespace Zorvik

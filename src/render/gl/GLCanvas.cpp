/*
 * Builds the framebuffers that a picture passes through: the G-buffer, two picture targets and one
 * for picking. They are made together at one size, and replaced together when that changes.
 * Sharing the depth-stencil buffer lets the light passes test against the depth that the G-buffer
 * pass left.
 */
#include "render/gl/GLCanvas.h"

#include "render/gl/OpenGL.h"

namespace Zorvik {

namespace {

// `internalFormat` decides how texels are stored. The other two constants only describe pixel data
// in client memory.
SharedPtr<GLTexture> createColorTexture(uint32_t width, uint32_t height, GLenum internalFormat) {
    return makeShared<GLTexture>(width, height, internalFormat, GL_RGBA, GL_UNSIGNED_BYTE);
}

SharedPtr<GLRenderTarget> createTarget(SharedPtr<GLTexture> color, SharedPtr<GLRenderBuffer> depth,
                                       GLenum depthAttachment) {
    auto target = makeShared<GLRenderTarget>();
    target->attachTexture(std::move(color), GL_COLOR_ATTACHMENT0);
    target->attachRenderBuffer(std::move(depth), depthAttachment);
    target->complete();
    return target;
}

/// It starts out black, which is what shows where no viewport clears or draws.
SharedPtr<GLRenderTarget> createPictureTarget(uint32_t width, uint32_t height, SharedPtr<GLRenderBuffer> depthStencil) {
    auto target =
        createTarget(createColorTexture(width, height, GL_RGBA8), std::move(depthStencil), GL_DEPTH_STENCIL_ATTACHMENT);
    target->bindDraw();
    // The scissor rectangle may still be that of another target, and would confine the clear.
    glScissor(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    return target;
}

} // namespace

// The order of the attachments is the order of the fragment outputs, 0 to 2. A pixel takes 16 + 16
// + 4 = 36 bytes, or about 75 MB at 1920 by 1080.
GLGBuffer::GLGBuffer(uint32_t width, uint32_t height, SharedPtr<GLRenderBuffer> depthStencil) {
    attachTexture(createColorTexture(width, height, GL_RGBA32F), GL_COLOR_ATTACHMENT0);
    attachTexture(createColorTexture(width, height, GL_RGBA32F), GL_COLOR_ATTACHMENT1);
    attachTexture(createColorTexture(width, height, GL_RGBA8), GL_COLOR_ATTACHMENT2);
    attachRenderBuffer(std::move(depthStencil), GL_DEPTH_STENCIL_ATTACHMENT);
    complete();
}

void GLCanvas::create(uint32_t width, uint32_t height) {
    destroy();
    const auto depthStencil = makeShared<GLRenderBuffer>(width, height, GL_DEPTH24_STENCIL8);
    gBuffer = makeShared<GLGBuffer>(width, height, depthStencil);
    composition = createPictureTarget(width, height, depthStencil);
    lutSource = createPictureTarget(width, height, depthStencil);
    // Picking has its own depth buffer, so that it doesn't disturb the depth of the picture.
    picking = createTarget(makeShared<GLTexture>(width, height, GL_RG32UI, GL_RG_INTEGER, GL_UNSIGNED_INT),
                           makeShared<GLRenderBuffer>(width, height, GL_DEPTH_COMPONENT), GL_DEPTH_ATTACHMENT);
}

void GLCanvas::destroy() {
    gBuffer.reset();
    composition.reset();
    picking.reset();
    lutSource.reset();
}

} // namespace Zorvik

/*
 * Wraps framebuffer objects and renderbuffers. Attaching only records what belongs where, and
 * `complete` then passes it all to OpenGL in one go, so it must run after the last attachment and
 * before the first use. The draw and read buffers are stored in the framebuffer object, so binding
 * it later is enough.
 */
#include "render/gl/GLRenderTarget.h"

#include "core/Log.h"
#include "render/gl/OpenGL.h"

namespace Zorvik {

namespace {

// Colour attachments 0 to 15 can be drawn to and are returned as they are. Others, such as a depth
// texture, give `GL_NONE`.
GLenum drawBufferFor(GLenum attachment) {
    switch (attachment) {
    case GL_FRONT_LEFT:
    case GL_FRONT_RIGHT:
    case GL_BACK_LEFT:
    case GL_BACK_RIGHT: return attachment;
    case GL_FRONT:
    case GL_BACK:
    case GL_LEFT:
    case GL_RIGHT:
    case GL_FRONT_AND_BACK:
        logWarning("GL_FRONT, GL_BACK, GL_LEFT, GL_RIGHT and GL_FRONT_AND_BACK are not allowed. "
                   "Invalid Texture attachment specified. See glDrawBuffers documentation");
        return GL_NONE;
    default: return attachment >= GL_COLOR_ATTACHMENT0 && attachment <= GL_COLOR_ATTACHMENT15 ? attachment : GL_NONE;
    }
}

// A null result means that there is nothing to log, as for a complete framebuffer.
const char* complaintAbout(GLenum status) {
    switch (status) {
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT:
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT: return "Incomplete attachment";
    case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT: return "Incomplete dimensions";
    case GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT: return "Incomplete formats";
    case GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER: return "Incomplete draw buffer";
    case GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER: return "Incomplete read buffer";
    case GL_FRAMEBUFFER_UNSUPPORTED: return "Framebuffer unsupported";
    default: return nullptr;
    }
}

} // namespace

GLRenderBuffer::GLRenderBuffer(uint32_t width, uint32_t height, uint32_t internalFormat) {
    glGenRenderbuffers(1, &renderBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, internalFormat, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

GLRenderBuffer::~GLRenderBuffer() {
    glDeleteRenderbuffers(1, &renderBuffer);
}

GLRenderTarget::GLRenderTarget() {
    glGenFramebuffers(1, &framebuffer);
}

GLRenderTarget::~GLRenderTarget() {
    glDeleteFramebuffers(1, &framebuffer);
}

// Adds a draw buffer for every texture, even if it is `GL_NONE`, so that the two lists stay in
// step and output n matches texture n.
void GLRenderTarget::attachTexture(SharedPtr<GLTexture> texture, uint32_t attachment) {
    textures.add({attachment, std::move(texture)});
    drawBuffers.add(drawBufferFor(attachment));
}

// Adds no draw buffer, so renderbuffers don't shift the numbering of the fragment outputs.
void GLRenderTarget::attachRenderBuffer(SharedPtr<GLRenderBuffer> buffer, uint32_t attachment) {
    renderBuffers.add({attachment, std::move(buffer)});
}

void GLRenderTarget::complete() {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    for (const auto& [attachment, texture] : textures)
        glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture->getName(), 0);
    for (const auto& [attachment, buffer] : renderBuffers)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer->getName());
    glDrawBuffers(static_cast<GLsizei>(drawBuffers.count()), drawBuffers.data());
    // Without a colour attachment this has to be `GL_NONE`, as the default names one that doesn't
    // exist. A target with only a depth texture gets there too, since its first draw buffer is
    // `GL_NONE`.
    glReadBuffer(drawBuffers.isEmpty() ? GL_NONE : drawBuffers[0]);

    if (const char* complaint = complaintAbout(glCheckFramebufferStatus(GL_FRAMEBUFFER)))
        logError(complaint);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    checkGLError();
}

// Leaves the read binding alone, so one target can be read while another is drawn into.
void GLRenderTarget::bindDraw() const {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
}

void GLRenderTarget::bindRead() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
}

} // namespace Zorvik

/*
 * Creates GL textures, either empty ones of a given format or ones filled from a `Texture`'s
 * bitmap. Both constructors go through `create`, which leaves the new texture bound, and the calls
 * that follow work on that binding. The source's kind picks a 2D or 3D target and decides how
 * `upload` cuts up the pixels.
 */
#include "render/gl/GLTexture.h"

#include "core/Log.h"
#include "render/Texture.h"
#include "render/gl/OpenGL.h"
#include "scene/resources/FreeImageBitmap.h"

#include <algorithm>

namespace Zorvik {

namespace {

constexpr GLsizei MAX_LOOK_UP_SIZE = 256;

// 0 stands for a depth that can't be uploaded, and `upload` gives up on it.
GLint internalFormatOf(const FreeImageBitmap& image) {
    switch (image.getBitsPerPixel()) {
    case 8: return GL_LUMINANCE;
    case 24: return GL_RGB;
    case 32: return GL_RGBA;
    default: return 0;
    }
}

} // namespace

GLTexture::GLTexture(uint32_t width, uint32_t height, uint32_t internalFormat, uint32_t format, uint32_t type) {
    create(GL_TEXTURE_2D);
    glTexImage2D(target, 0, static_cast<GLint>(internalFormat), static_cast<GLsizei>(width),
                 static_cast<GLsizei>(height), 0, format, type, nullptr);
    // With a stored depth of 0.5, a reference of 0.7 passes and gives 1, while 0.3 gives 0.
    if (internalFormat == GL_DEPTH_COMPONENT) {
        glTexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(target, GL_TEXTURE_COMPARE_FUNC, GL_GEQUAL);
    }
}

// `target` is set at once because the early return skips `create`, and `bind` reads it even then.
GLTexture::GLTexture(Texture& source) : target(GL_TEXTURE_2D) {
    if (source.kind == TextureKind::Unset)
        source.kind = TextureKind::Flat;
    if (source.kind > TextureKind::LookUpStrip) {
        logWarning("GLTexture: Unsupported texture dimension");
        return;
    }

    create(source.kind == TextureKind::Flat ? GL_TEXTURE_2D : GL_TEXTURE_3D);
    if (const FreeImageBitmap* image = source.getBitmapToUpload(); image && image->getBits())
        upload(*image, source);
}

GLTexture::~GLTexture() {
    glDeleteTextures(1, &texture);
}

void GLTexture::bind(uint32_t unit) const {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(target, texture);
}

void GLTexture::create(uint32_t newTarget) {
    target = newTarget;
    glGenTextures(1, &texture);
    glBindTexture(target, texture);
    // GL's default minifying filter needs mipmaps, and would leave a texture with only its base
    // level incomplete.
    for (const GLenum filter : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER})
        glTexParameteri(target, filter, GL_LINEAR);
    for (const GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
        glTexParameteri(target, axis, GL_CLAMP_TO_EDGE);
}

void GLTexture::upload(const FreeImageBitmap& image, Texture& source) {
    const GLint internalFormat = internalFormatOf(image);
    if (internalFormat == 0) {
        logError("GLTexture: Unsupported pixel format: " + source.getName());
        return;
    }

    const auto width = static_cast<GLsizei>(image.getWidth());
    const auto height = static_cast<GLsizei>(image.getHeight());
    // Takes the slices from successive rows of the bitmap. A strip of 16 by 256 pixels becomes 16
    // slices of 16 by 16, whereas at a height of 240 the check below finds 240 / 16 = 15, less
    // than 16, and sends nothing.
    const auto uploadSlices = [&](GLsizei sliceHeight, GLsizei count) {
        glTexImage3D(GL_TEXTURE_3D, 0, internalFormat, width, sliceHeight, count, 0, image.getGLFormat(),
                     GL_UNSIGNED_BYTE, image.getBits());
    };

    if (source.kind == TextureKind::Flat) {
        glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, image.getGLFormat(), GL_UNSIGNED_BYTE,
                     image.getBits());
        // The driver has a copy now, and building the mipmaps takes another while it lasts.
        source.letBitmapGo();
        // Works from the bound texture and not from `image`, which may be gone by now.
        glGenerateMipmap(GL_TEXTURE_2D);
    } else if (source.kind == TextureKind::Volume) {
        uploadSlices(height, 1);
    } else {
        if (std::min(width, height) > MAX_LOOK_UP_SIZE)
            logError("GLTexture: 3D Texture strip dimensions too large!");
        // The camera has already complained of a strip that is too short.
        if (height / width >= width)
            uploadSlices(width, width);
    }
}

} // namespace Zorvik

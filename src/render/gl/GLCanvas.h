#pragma once

#include "render/gl/GLRenderTarget.h"

namespace Zorvik {

/// Two textures of floats and one of bytes, for the light passes to read. The shaders decide what they hold.
class GLGBuffer : public GLRenderTarget {
public:
    GLGBuffer(uint32_t width, uint32_t height, SharedPtr<GLRenderBuffer> depthStencil);
};

/// What a window or a render texture is drawn into. All targets but that for picking share one depth-stencil buffer.
class GLCanvas : public GPUObject {
public:
    /// Makes the targets, in place of any that there were. Until then the canvas needs no context.
    void create(uint32_t width, uint32_t height);
    void destroy();

    SharedPtr<GLGBuffer> gBuffer;
    SharedPtr<GLRenderTarget> composition; ///< The finished picture.
    SharedPtr<GLRenderTarget> picking;     ///< For each pixel an ID, and the bits of a distance.
    SharedPtr<GLRenderTarget> lutSource;   ///< The picture before a colour look-up.
};

/// The targets of a render texture. Materials sample the finished picture itself, without a copy.
class GLRenderTexture final : public GLCanvas {
public:
    GLRenderTexture(uint32_t width, uint32_t height) { create(width, height); }

    [[nodiscard]] GLTexture& getPicture() const { return composition->getTexture(0); }
};

} // namespace Zorvik

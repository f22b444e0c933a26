#pragma once

#include "core/Map.h"
#include "render/gl/GLTexture.h"

namespace Zorvik {

class GLRenderBuffer : public zRefBase {
public:
    GLRenderBuffer(uint32_t width, uint32_t height, uint32_t internalFormat);
    ~GLRenderBuffer() override;

    [[nodiscard]] uint32_t getName() const { return renderBuffer; }

private:
    uint32_t renderBuffer = 0;
};

/// A framebuffer object. It holds what is attached to it.
class GLRenderTarget : public GPUObject {
public:
    GLRenderTarget();
    ~GLRenderTarget() override;

    /// Fragment output n goes to the texture that was attached n-th.
    void attachTexture(SharedPtr<GLTexture> texture, uint32_t attachment);
    void attachRenderBuffer(SharedPtr<GLRenderBuffer> buffer, uint32_t attachment);

    /// Tells OpenGL of the attachments, and logs what it finds wrong with them. Leaves no framebuffer bound.
    void complete();

    void bindDraw() const;
    /// For reading the first colour attachment.
    void bindRead() const;

    [[nodiscard]] uint32_t getTextureCount() const { return textures.count(); }
    [[nodiscard]] GLTexture& getTexture(uint32_t index) const { return *textures[index].second; }

private:
    uint32_t framebuffer = 0;
    Array<zPair<uint32_t, SharedPtr<GLTexture>>> textures;
    Array<zPair<uint32_t, SharedPtr<GLRenderBuffer>>> renderBuffers;
    Array<uint32_t> drawBuffers;
};

} // namespace Zorvik

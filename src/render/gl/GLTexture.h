#pragma once

#include "render/GPUObject.h"

namespace Zorvik {

class FreeImageBitmap;
class Texture;

/// A texture on the GPU. All are filtered linearly and clamped to their edges.
class GLTexture : public GPUObject {
public:
    /// An empty 2D texture. One of `GL_DEPTH_COMPONENT` compares, and gives 1 for what lies behind the stored depth.
    GLTexture(uint32_t width, uint32_t height, uint32_t internalFormat, uint32_t format, uint32_t type);

    /// An image that can't be uploaded leaves the texture empty, which samples as black.
    explicit GLTexture(Texture& source);

    ~GLTexture() override;

    [[nodiscard]] uint32_t getName() const { return texture; }
    void bind(uint32_t unit) const;

private:
    void create(uint32_t newTarget);
    static void upload(const FreeImageBitmap& image, Texture& source);

    uint32_t texture = 0;
    uint32_t target;
};

} // namespace Zorvik

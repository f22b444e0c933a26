#pragma once

#include "core/Resource.h"
#include "core/math/Vector3.h"
#include "render/GPUObject.h"

namespace Zorvik {

class FreeImageBitmap;

enum class TextureKind : uint32_t {
    Unset = 0, ///< Uploaded as `Flat`.
    Flat = 1,
    Volume = 2,      ///< A 3D texture of one slice.
    LookUpStrip = 3, ///< A strip N wide and N * N high, uploaded as an N x N x N volume.
};

/// An image that materials sample.
class Texture : public Resource {
public:
    /// A texture without an image, to be rendered into.
    Texture();
    Texture(const String& name, SharedPtr<FreeImageBitmap> bitmap, uint32_t bindClass = 0);
    ~Texture() override;

    [[nodiscard]] bool isReady() const { return gpuHandle.isLive(); }

    /// Null for a texture that is only rendered into.
    [[nodiscard]] FreeImageBitmap* getBitmap() const;

    /// The size that the image was loaded with, without the padding of `getTexCoordScale`.
    [[nodiscard]] uint32_t getImageWidth() const { return imageWidth; }
    [[nodiscard]] uint32_t getImageHeight() const { return imageHeight; }

    /// Pads the bitmap to powers of two unless it has been uploaded, and returns the factors that keep texture
    /// coordinates inside the image. An image too large to be padded (see `FreeImageBitmap::enlargeCanvas`) stays as
    /// it is, with factors of 1: the renderer takes any size.
    Vector3 getTexCoordScale();

    uint32_t bindClass = 0; ///< Only textures of class 0 are bound for drawing.
    TextureKind kind = TextureKind::Unset;
    GPUHandle gpuHandle;

private:
    SharedPtr<FreeImageBitmap> bitmap;
    uint32_t imageWidth = 0;
    uint32_t imageHeight = 0;
};

} // namespace Zorvik

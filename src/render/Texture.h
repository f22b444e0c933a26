#pragma once

#include "core/Resource.h"
#include "core/math/Vector3.h"
#include "render/GPUObject.h"
#include "scene/resources/FreeImageBitmap.h"

#include <optional>

namespace Zorvik {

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

    /// Null for a texture that is only rendered into, and once `letBitmapGo` has let it go.
    [[nodiscard]] FreeImageBitmap* getBitmap() const;

    /// The size of the bitmap, padding included, even once it has been let go; 0 without one.
    [[nodiscard]] uint32_t getBitmapWidth() const { return bitmapWidth; }
    [[nodiscard]] uint32_t getBitmapHeight() const { return bitmapHeight; }

    /// Says that the bitmap was read from a file in `format`, under the texture's name, so that it can be read again.
    void setFileFormat(ImageFormat format) { fileFormat = format; }

    /// Lets a flat texture's bitmap go, if it can be read again from its file. The device calls it once it has copied
    /// the pixels, since drawing makes copies of its own. Script thread only, as is uploading.
    void letBitmapGo();

    /// The bitmap to upload: read again from the file, and padded as before, if it was let go. Null if there is none.
    [[nodiscard]] FreeImageBitmap* getBitmapToUpload();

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
    uint32_t bitmapWidth = 0;
    uint32_t bitmapHeight = 0;
    std::optional<ImageFormat> fileFormat;
};

} // namespace Zorvik

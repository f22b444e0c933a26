/*
 * Holds an image for upload, pads it to powers of two on request, and can drop its pixels and read
 * them again. The sizes are stored apart from the bitmap, so they outlast it and tell how an image
 * that is read again has to be padded.
 */
#include "render/Texture.h"

#include "core/Log.h"
#include "core/Path.h"

#include <bit>
#include <utility>

namespace Zorvik {

Texture::Texture() : Resource(ResourceType::None) {}

Texture::Texture(const String& name, SharedPtr<FreeImageBitmap> image, uint32_t bindClass)
    : Resource(name, ResourceType::Texture), bindClass(bindClass), kind(TextureKind::Flat), bitmap(std::move(image)),
      imageWidth(bitmap ? bitmap->getWidth() : 0), imageHeight(bitmap ? bitmap->getHeight() : 0),
      bitmapWidth(imageWidth), bitmapHeight(imageHeight) {}

Texture::~Texture() = default;

FreeImageBitmap* Texture::getBitmap() const {
    return bitmap.get();
}

Vector3 Texture::getTexCoordScale() {
    if (imageWidth == 0 || imageHeight == 0)
        return {1.0f, 1.0f, 1.0f};

    // Padding would not reach a texture that is on the GPU already, and the factors would then crop the image.
    if (bitmap && !isReady() && !(std::has_single_bit(bitmapWidth) && std::has_single_bit(bitmapHeight)) &&
        bitmap->enlargeCanvas(std::bit_ceil(imageWidth), std::bit_ceil(imageHeight))) {
        bitmapWidth = bitmap->getWidth();
        bitmapHeight = bitmap->getHeight();
    }
    // An image of 100 x 64 is padded to 128 x 64, which gives the factors 0.78125 and 1.
    return {static_cast<float>(imageWidth) / static_cast<float>(bitmapWidth),
            static_cast<float>(imageHeight) / static_cast<float>(bitmapHeight), 1.0f};
}

void Texture::letBitmapGo() {
    if (fileFormat && kind == TextureKind::Flat)
        bitmap = nullptr;
}

FreeImageBitmap* Texture::getBitmapToUpload() {
    // A width of 0 means that there was no image to begin with, so there is nothing to read again.
    if (bitmap || !fileFormat || bitmapWidth == 0)
        return bitmap.get();
    auto image = makeShared<FreeImageBitmap>();
    AssetStream file(getName());
    // An image whose size has changed in the file is refused, since the stored sizes and the
    // factors derived from them would no longer fit it.
    if (!file || !image->load(file, *fileFormat) || image->getWidth() != imageWidth ||
        image->getHeight() != imageHeight ||
        ((bitmapWidth != imageWidth || bitmapHeight != imageHeight) &&
         !image->enlargeCanvas(bitmapWidth, bitmapHeight))) {
        logError("Texture: the image of " + getName() + " can't be read again to be drawn anew");
        return nullptr;
    }
    bitmap = std::move(image);
    return bitmap.get();
}

} // namespace Zorvik

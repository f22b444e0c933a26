#include "render/Texture.h"

#include "scene/resources/FreeImageBitmap.h"

#include <bit>
#include <utility>

namespace Zorvik {

Texture::Texture() : Resource(ResourceType::None) {}

Texture::Texture(const String& name, SharedPtr<FreeImageBitmap> image, uint32_t bindClass)
    : Resource(name, ResourceType::Texture), bindClass(bindClass), kind(TextureKind::Flat), bitmap(std::move(image)),
      imageWidth(bitmap ? bitmap->getWidth() : 0), imageHeight(bitmap ? bitmap->getHeight() : 0) {}

Texture::~Texture() = default;

FreeImageBitmap* Texture::getBitmap() const {
    return bitmap.get();
}

Vector3 Texture::getTexCoordScale() {
    if (imageWidth == 0 || imageHeight == 0)
        return {1.0f, 1.0f, 1.0f};

    // Padding would not reach a texture that is on the GPU already, and the factors would then crop the image.
    if (!isReady() && !(std::has_single_bit(bitmap->getWidth()) && std::has_single_bit(bitmap->getHeight())))
        bitmap->enlargeCanvas(std::bit_ceil(imageWidth), std::bit_ceil(imageHeight));
    return {static_cast<float>(imageWidth) / static_cast<float>(bitmap->getWidth()),
            static_cast<float>(imageHeight) / static_cast<float>(bitmap->getHeight()), 1.0f};
}

} // namespace Zorvik

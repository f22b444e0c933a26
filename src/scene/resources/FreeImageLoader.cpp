#include "scene/resources/FreeImageLoader.h"

#include "render/Texture.h"
#include "scene/resources/ResourcePool.h"

namespace Zorvik {

SharedPtr<Resource> FreeImageLoader::load(std::istream& stream, const String& name) {
    auto bitmap = makeShared<FreeImageBitmap>();
    if (!bitmap->load(stream, format))
        return nullptr;
    auto texture = makeShared<Texture>(name, std::move(bitmap));
    if (owner)
        owner->addResource(texture.get());
    return texture;
}

bool FreeImageLoader::getImageInfo(std::istream& stream, ImageInfo& info) {
    FreeImageBitmap bitmap;
    if (!bitmap.load(stream, format))
        return false;
    info = {bitmap.getWidth(), bitmap.getHeight(), bitmap.getBitsPerPixel() / 8, bitmap.getBitsPerPixel()};
    return true;
}

} // namespace Zorvik

/*
 * Turns a stream into a cached texture, or into a description of its image, by handing the
 * decoding to a `FreeImageBitmap` with the loader's fixed format. Both paths decode the image in
 * full and overwrite the error text, but only `load` draws on the pool's allowance, logs, and
 * registers a texture with the pool.
 */
#include "scene/resources/FreeImageLoader.h"

#include "core/Log.h"
#include "render/Texture.h"
#include "scene/resources/ResourcePool.h"

namespace Zorvik {

namespace {

String errorTextOf(const std::string& refusal, const String& name = {}) {
    if (refusal.empty())
        return "No Error";
    return name.isEmpty() ? String(refusal) : String(name, ": ", refusal);
}

const char* nameOf(ImageFormat format) {
    switch (format) {
    case ImageFormat::JPEG: return "JPEG";
    case ImageFormat::PNG: return "PNG";
    case ImageFormat::TARGA: return "TGA";
    }
    return "";
}

} // namespace

SharedPtr<Resource> FreeImageLoader::load(std::istream& stream, const String& name) {
    auto bitmap = makeShared<FreeImageBitmap>();
    std::string refusal;
    // A loader without an owner has no allowance to draw on, so only the limits on a single image
    // hold.
    const bool loaded = bitmap->load(stream, format, &refusal, owner ? owner->getDecodeAllowance() : nullptr);
    // An empty or damaged file, or one of another format, says nothing of itself.
    if (!loaded && refusal.empty())
        refusal = std::string("the file is empty, cut short or damaged, or not a ") + nameOf(format) + " image";
    errorText = errorTextOf(refusal, name);
    if (!refusal.empty())
        logWarning(errorText);
    if (!loaded)
        return nullptr;
    // The texture takes the bitmap over, so it must not be used below.
    auto texture = makeShared<Texture>(name, std::move(bitmap));
    texture->setFileFormat(format);
    if (owner)
        owner->addResource(texture.get());
    return texture;
}

bool FreeImageLoader::getImageInfo(std::istream& stream, ImageInfo& info) {
    FreeImageBitmap bitmap;
    std::string refusal;
    // Without an allowance, describing an image takes nothing from what a load may still decode.
    const bool loaded = bitmap.load(stream, format, &refusal);
    errorText = errorTextOf(refusal);
    if (!loaded)
        return false;
    info = {bitmap.getWidth(), bitmap.getHeight(), bitmap.getBitsPerPixel() / 8, bitmap.getBitsPerPixel()};
    return true;
}

} // namespace Zorvik

#pragma once

#include "scene/resources/FreeImageBitmap.h"
#include "scene/resources/ResourceLoader.h"

#include <cstdint>

namespace Zorvik {

struct ImageInfo {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t bytesPerPixel = 0;
    uint32_t bitsPerPixel = 0;
};

class ImageLoader : public ResourceLoader {
public:
    using ResourceLoader::ResourceLoader;

    /// Describes the image as `load` would deliver it. False, with `info` untouched, if it doesn't decode.
    virtual bool getImageInfo(std::istream& stream, ImageInfo& info) = 0;
};

/// Makes textures from the images of one format, and caches them in its pool. The content is never asked what format
/// it is in, and a file that doesn't decode logs nothing. One that is refused before decoding, because it asks for more
/// memory than it can fill or than an image may take, leaves the reason in the error text, and `load` logs it.
class FreeImageLoader final : public ImageLoader {
public:
    FreeImageLoader(ResourcePool* owner, ImageFormat format) : ImageLoader(owner), format(format) {}

    [[nodiscard]] SharedPtr<Resource> load(std::istream& stream, const String& name) override;
    bool getImageInfo(std::istream& stream, ImageInfo& info) override;

private:
    ImageFormat format;
};

} // namespace Zorvik

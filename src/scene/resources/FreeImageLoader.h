#pragma once

#include "scene/resources/FreeImageBitmap.h"
#include "scene/resources/ImageBudget.h"
#include "scene/resources/ResourceLoader.h"

#include <cstdint>
#include <optional>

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

    /// What `load` would cost, from the image's header alone (see `FreeImageBitmap::foretell`).
    [[nodiscard]] virtual std::optional<ImageCost> foretell(std::istream& stream) = 0;
};

/// Makes textures from the images of one format, and caches them in its pool. The content is never asked what format
/// it is in. A file that doesn't decode, or that is refused before decoding because it asks for more memory than it
/// can fill or than an image may take, leaves the reason in the error text, and `load` logs it with the file's name.
class FreeImageLoader final : public ImageLoader {
public:
    FreeImageLoader(ResourcePool* owner, ImageFormat format) : ImageLoader(owner), format(format) {}

    [[nodiscard]] SharedPtr<Resource> load(std::istream& stream, const String& name) override;
    bool getImageInfo(std::istream& stream, ImageInfo& info) override;
    [[nodiscard]] std::optional<ImageCost> foretell(std::istream& stream) override {
        return FreeImageBitmap::foretell(stream, format);
    }

private:
    ImageFormat format;
};

} // namespace Zorvik

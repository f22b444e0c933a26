#pragma once

#include <cstdint>
#include <string>

namespace Zorvik {

/// The most bytes that one image may take, decoded or ready for upload: 8192 x 8192 pixels of four bytes.
constexpr uint64_t MAX_IMAGE_BYTES = uint64_t{8192} * 8192 * 4;

/// What a file's header says of its pixels, read before anything is decoded.
struct ImageHeader {
    uint32_t width = 0;
    uint32_t height = 0;
    /// As the file packs them.
    uint32_t storedBitsPerPixel = 0;
    /// What decoding holds for each pixel: the bitmap that the decoder fills, which may be wider, and anything else
    /// that it keeps for the whole image at once.
    uint32_t decodedBitsPerPixel = 0;
};

/// Why an image with this header must not be decoded; empty if it may be.
///
/// A file of `fileBytes` can't hold more pixels, as stored, than `bytesPerFileByte` times its size: the most that its
/// format unpacks from one byte. A header that announces more lies. And however well a file packs, neither the
/// decoded bitmap nor the uploaded one, counted at four bytes a pixel, may take more than `MAX_IMAGE_BYTES`: an image
/// of one bit a pixel is widened 24 or 32 times on its way to the GPU.
[[nodiscard]] std::string refuseOversize(const ImageHeader& header, uint64_t fileBytes, uint64_t bytesPerFileByte);

} // namespace Zorvik

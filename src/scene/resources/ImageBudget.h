#pragma once

#include <cstdint>
#include <string>

namespace Zorvik {

/// The largest image, 8192 x 8192 pixels, as it is uploaded at four bytes a pixel.
constexpr uint64_t MAX_IMAGE_BYTES = uint64_t{8192} * 8192 * 4;

/// How many whole copies of its pixels at four bytes each an image may hold at once while it is decoded, converted
/// for upload or padded; so 512 MiB at the largest size. A small image may still take `MAX_IMAGE_BYTES`.
constexpr uint64_t IMAGE_COPIES = 2;

/// The most samples that decoding one image may visit, counting each pass over the image: 64 passes over 4096 x 4096
/// pixels of one component. A progressive JPEG walks every block of a component once for each scan of it, however
/// little the scan holds.
constexpr uint64_t MAX_DECODED_SAMPLES = uint64_t{64} * 4096 * 4096;

/// The most that decoding the images of one load may do in all: the samples that its images' passes visit, each image
/// counting its pixels once beside them. So any image that may be decoded on its own fits, and the images of a font's
/// pages or a model's materials together decode in a few seconds.
constexpr uint64_t MAX_LOAD_DECODED_SAMPLES = MAX_DECODED_SAMPLES + uint64_t{8192} * 8192;

/// What the images of one load may still decode, in the samples of `MAX_LOAD_DECODED_SAMPLES`.
struct DecodeAllowance {
    uint64_t samplesLeft = MAX_LOAD_DECODED_SAMPLES;
};

/// What a file's header says of its pixels, read before anything is decoded, and what decoding them makes.
struct ImageHeader {
    uint32_t width = 0;
    uint32_t height = 0;
    /// As the file packs them.
    uint32_t storedBitsPerPixel = 0;
    /// The bitmap that the decoder fills, which may be wider.
    uint32_t decodedBitsPerPixel = 0;
    /// What else the decoder keeps for the whole image while it fills the bitmap.
    uint32_t scratchBitsPerPixel = 0;
    /// The bitmap that is uploaded: 8, 24 or 32. When it differs from the decoded one, it is converted from it, and
    /// both exist at once.
    uint32_t uploadedBitsPerPixel = 0;
    /// How often the decoder walks the image, and the samples that it visits in all, beside one visit of each pixel.
    /// A format that inflates or unpacks its pixels visits each stored byte once.
    uint32_t passes = 0;
    uint64_t visitedSamples = 0;
};

/// What an image that may be decoded costs the load that reads it, foretold from its header.
struct ImageCost {
    /// Of the bitmap that is kept for upload.
    uint64_t bytes = 0;
    /// What decoding it takes from a `DecodeAllowance`.
    uint64_t work = 0;
};

/// The bytes of the pixels as the file packs them, unpacked.
[[nodiscard]] uint64_t storedBytesOf(const ImageHeader& header);

/// What the image of this header costs once it is decoded, if it may be.
[[nodiscard]] ImageCost costOf(const ImageHeader& header);

/// Why an image with this header must not be decoded; empty if it may.
///
/// A file of `fileBytes` can't hold more pixels, as stored, than `bytesPerFileByte` times its size: the most that its
/// format unpacks from one byte. A header that announces more lies. And however well a file packs, the bitmaps that
/// exist at once while it is decoded and converted may not take more than an image may (below), nor may the uploaded
/// one alone, counted at four bytes a pixel: an image of one bit a pixel is widened 24 or 32 times on its way to the
/// GPU. The bound of the bitmaps at once is `IMAGE_COPIES` times the uploaded one, or `MAX_IMAGE_BYTES` if that is
/// more, whatever the file's size.
///
/// With an `allowance`, an image that may be decoded takes what its decoding visits from it, and one that would visit
/// more than it has left is refused.
[[nodiscard]] std::string refuseOversize(const ImageHeader& header, uint64_t fileBytes, uint64_t bytesPerFileByte,
                                         DecodeAllowance* allowance = nullptr);

/// Why a decoded bitmap must not be converted to one of `convertedBits`, both existing at once; empty if it may.
[[nodiscard]] std::string refuseConversion(uint32_t width, uint32_t height, uint32_t decodedBits,
                                           uint32_t convertedBits);

/// Why a bitmap must not be padded to a `canvasWidth` x `canvasHeight` canvas of the same depth, which exists beside
/// it until it is filled; empty if it may.
[[nodiscard]] std::string refuseEnlargement(uint32_t width, uint32_t height, uint32_t bitsPerPixel,
                                            uint32_t canvasWidth, uint32_t canvasHeight);

} // namespace Zorvik

/*
 * Judges from the numbers in an image's header whether decoding, converting or padding it would
 * cost too much memory or time. Each check works out a byte or sample count, compares it with a
 * limit, and answers with a sentence for the error text, where an empty string means yes. All
 * sizes go through the saturating `product` and `sum`, so an absurd header ends up above the
 * limits instead of wrapping below them. The only state touched is the caller's `DecodeAllowance`,
 * which is reduced once every other check has passed.
 */
#include "scene/resources/ImageBudget.h"

#include <algorithm>
#include <limits>

namespace Zorvik {
namespace {

constexpr uint64_t UPLOADED_BITS_PER_PIXEL = 32;
/// FreeImage pads each row of a bitmap to four bytes; other buffers are counted in whole bytes.
constexpr uint64_t BITMAP_ROW_ALIGNMENT = 4;

/// Saturates instead of wrapping, so that a header can't announce its way round a limit.
uint64_t product(uint64_t a, uint64_t b) {
    uint64_t result = 0;
    return __builtin_mul_overflow(a, b, &result) ? std::numeric_limits<uint64_t>::max() : result;
}

// Saturates too: adding to a product that is already at the maximum would otherwise wrap to a
// small number.
uint64_t sum(uint64_t a, uint64_t b) {
    uint64_t result = 0;
    return __builtin_add_overflow(a, b, &result) ? std::numeric_limits<uint64_t>::max() : result;
}

/// Rows are rounded up to whole multiples of `rowAlignment` bytes.
uint64_t imageBytes(uint32_t width, uint32_t height, uint64_t bitsPerPixel, uint64_t rowAlignment = 1) {
    // Three pixels of 24 bits make 72 bits. Aligned to 4 bytes, 72 / 32 is 2 with a remainder, so
    // the row takes 3 units or 12 bytes; aligned to 1 it takes 9.
    const uint64_t rowBits = product(width, bitsPerPixel);
    const uint64_t alignmentBits = rowAlignment * 8;
    const uint64_t rowBytes = product(rowBits / alignmentBits + (rowBits % alignmentBits != 0), rowAlignment);
    return product(rowBytes, height);
}

uint64_t bitmapBytes(uint32_t width, uint32_t height, uint64_t bitsPerPixel) {
    return imageBytes(width, height, bitsPerPixel, BITMAP_ROW_ALIGNMENT);
}

std::string pixelsTake(uint32_t width, uint32_t height, uint64_t bytes) {
    return std::to_string(width) + " x " + std::to_string(height) + " pixels take " + std::to_string(bytes) + " bytes";
}

/// What the bitmaps of an image of `width` x `height` may take at once.
uint64_t allowedBytes(uint32_t width, uint32_t height) {
    // At 8192 x 8192 the two copies come to 512 MiB and decide; at 1000 x 1000 they are only
    // 8,000,000 bytes, so the fixed 256 MiB applies.
    return std::max(MAX_IMAGE_BYTES, product(IMAGE_COPIES, imageBytes(width, height, UPLOADED_BITS_PER_PIXEL)));
}

std::string refuseMemory(uint32_t width, uint32_t height, uint64_t bytes) {
    const uint64_t allowed = allowedBytes(width, height);
    if (bytes <= allowed)
        return {};
    return pixelsTake(width, height, bytes) + " in memory, more than the " + std::to_string(allowed) +
           " that such an image may take";
}

/// The most that the bitmaps and buffers of one image take at once, from the start of decoding to the upload.
uint64_t peakBytes(const ImageHeader& header) {
    const uint32_t w = header.width;
    const uint32_t h = header.height;
    const uint64_t decoded = bitmapBytes(w, h, header.decodedBitsPerPixel);
    const uint64_t decoding = sum(decoded, imageBytes(w, h, header.scratchBitsPerPixel));
    // Scratch memory is counted with decoding only, and a second bitmap only when the depths
    // differ. A 48-bit image of 8192 x 8192 converted to 24 bits peaks at 384 + 192 = 576 MiB,
    // over its 512.
    const uint64_t converting = header.uploadedBitsPerPixel == header.decodedBitsPerPixel
                                    ? decoded
                                    : sum(decoded, bitmapBytes(w, h, header.uploadedBitsPerPixel));
    return std::max(decoding, converting);
}

} // namespace

uint64_t storedBytesOf(const ImageHeader& header) {
    return imageBytes(header.width, header.height, header.storedBitsPerPixel);
}

ImageCost costOf(const ImageHeader& header) {
    // A 24-bit PNG of 100 x 100 costs 10,000 pixels plus 30,000 stored bytes, so 40,000 of work.
    return {.bytes = bitmapBytes(header.width, header.height, header.uploadedBitsPerPixel),
            .work = sum(product(header.width, header.height), header.visitedSamples)};
}

std::string refuseOversize(const ImageHeader& header, uint64_t fileBytes, uint64_t bytesPerFileByte,
                           DecodeAllowance* allowance) {
    const uint64_t stored = storedBytesOf(header);
    // At 4096 bytes per file byte, 1000 bytes can hold 4,096,000, so 2000 x 1000 pixels of 24
    // bits, which need 6,000,000, are refused.
    const uint64_t fileLimit = product(fileBytes, bytesPerFileByte);
    if (stored > fileLimit)
        return pixelsTake(header.width, header.height, stored) + " in the file, more than the " +
               std::to_string(fileLimit) + " that a file of " + std::to_string(fileBytes) + " bytes can hold";

    // Counted at 32 bits whatever the real depth, so a grey image of 10000 x 10000 is refused
    // although its own bitmap would take just 100,000,000 bytes.
    const uint64_t uploaded = bitmapBytes(header.width, header.height, UPLOADED_BITS_PER_PIXEL);
    if (uploaded > MAX_IMAGE_BYTES)
        return pixelsTake(header.width, header.height, uploaded) + " uploaded, more than the " +
               std::to_string(MAX_IMAGE_BYTES) + " of the largest image";
    if (std::string refusal = refuseMemory(header.width, header.height, peakBytes(header)); !refusal.empty())
        return refusal;

    if (header.visitedSamples > MAX_DECODED_SAMPLES)
        return "the " + std::to_string(header.passes) + " passes over " + std::to_string(header.width) + " x " +
               std::to_string(header.height) + " pixels visit " + std::to_string(header.visitedSamples) +
               " samples, more than the " + std::to_string(MAX_DECODED_SAMPLES) + " that decoding may visit";

    if (!allowance)
        return {};
    const uint64_t work = costOf(header).work;
    if (work > allowance->samplesLeft)
        return "decoding " + std::to_string(header.width) + " x " + std::to_string(header.height) + " pixels visits " +
               std::to_string(work) + " samples, more than the " + std::to_string(allowance->samplesLeft) +
               " that the images of this load have left of " + std::to_string(MAX_LOAD_DECODED_SAMPLES);
    // Comes last, so a refused image takes nothing, and the comparison above keeps the subtraction
    // from wrapping. Nothing here gives the work back if decoding fails later.
    allowance->samplesLeft -= work;
    return {};
}

// Both bitmaps are counted even at equal depths, unlike in `peakBytes`.
std::string refuseConversion(uint32_t width, uint32_t height, uint32_t decodedBits, uint32_t convertedBits) {
    return refuseMemory(width, height,
                        sum(bitmapBytes(width, height, decodedBits), bitmapBytes(width, height, convertedBits)));
}

std::string refuseEnlargement(uint32_t width, uint32_t height, uint32_t bitsPerPixel, uint32_t canvasWidth,
                              uint32_t canvasHeight) {
    if (const uint64_t uploaded = bitmapBytes(canvasWidth, canvasHeight, UPLOADED_BITS_PER_PIXEL);
        uploaded > MAX_IMAGE_BYTES)
        return pixelsTake(canvasWidth, canvasHeight, uploaded) + " uploaded, more than the " +
               std::to_string(MAX_IMAGE_BYTES) + " of the largest image";
    // The bound follows the canvas, not the smaller image: a 32-bit canvas of 8192 x 8192 beside
    // an image of the same size takes exactly the 512 MiB allowed.
    return refuseMemory(
        canvasWidth, canvasHeight,
        sum(bitmapBytes(width, height, bitsPerPixel), bitmapBytes(canvasWidth, canvasHeight, bitsPerPixel)));
}

} // namespace Zorvik

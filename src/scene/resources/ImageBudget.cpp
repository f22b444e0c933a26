#include "scene/resources/ImageBudget.h"

#include <algorithm>
#include <limits>

namespace Zorvik {
namespace {

constexpr uint64_t UPLOADED_BITS_PER_PIXEL = 32;

/// Saturates instead of wrapping, so that a header can't announce its way round a limit.
uint64_t product(uint64_t a, uint64_t b) {
    uint64_t result = 0;
    return __builtin_mul_overflow(a, b, &result) ? std::numeric_limits<uint64_t>::max() : result;
}

/// Rows are rounded up to whole bytes, and FreeImage pads its own to four.
uint64_t imageBytes(const ImageHeader& header, uint64_t bitsPerPixel, uint64_t rowAlignment) {
    const uint64_t rowBits = product(header.width, bitsPerPixel);
    const uint64_t alignmentBits = rowAlignment * 8;
    const uint64_t rowBytes = (rowBits / alignmentBits + (rowBits % alignmentBits != 0)) * rowAlignment;
    return product(rowBytes, header.height);
}

std::string pixelsTake(const ImageHeader& header, uint64_t bytes) {
    return std::to_string(header.width) + " x " + std::to_string(header.height) + " pixels take " +
           std::to_string(bytes) + " bytes";
}

} // namespace

std::string refuseOversize(const ImageHeader& header, uint64_t fileBytes, uint64_t bytesPerFileByte) {
    const uint64_t stored = imageBytes(header, header.storedBitsPerPixel, 1);
    const uint64_t fileLimit = product(fileBytes, bytesPerFileByte);
    if (stored > fileLimit)
        return pixelsTake(header, stored) + " in the file, more than the " + std::to_string(fileLimit) +
               " that a file of " + std::to_string(fileBytes) + " bytes can hold";

    const uint64_t needed =
        std::max(imageBytes(header, header.decodedBitsPerPixel, 4), imageBytes(header, UPLOADED_BITS_PER_PIXEL, 4));
    if (needed > MAX_IMAGE_BYTES)
        return pixelsTake(header, needed) + " in memory, more than the " + std::to_string(MAX_IMAGE_BYTES) +
               " that an image may take";
    return {};
}

} // namespace Zorvik

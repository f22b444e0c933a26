#pragma once

#include "scene/resources/ImageBudget.h"

#include <iosfwd>
#include <optional>

namespace Zorvik {

/// A Huffman-coded JPEG spends at least a bit on each 8 x 8 block of each component. Even with the oddest sampling
/// that libjpeg takes, ten blocks cover 1024 pixels of four components: 3277 bytes from one byte of the file.
constexpr uint64_t JPEG_BYTES_PER_FILE_BYTE = 4096;

/// The size that the frame header announces, read from the stream's position without decoding anything, and the
/// scans that follow it. FreeImage can't be asked: for a progressive file it allocates and decodes everything just to
/// report the size. Nothing when there is no frame header.
///
/// A file that comes in more than one scan, as every progressive one does, is decoded from the coefficients of the
/// whole image, which take two bytes a sample besides the bitmap. And each scan walks every block of the components
/// that it names, even when it holds nothing for them: those are the samples that decoding visits. A sample of an
/// arithmetic-coded file counts four times, for the time that it takes.
///
/// A stream without a size that it can tell, such as that of a device, has nothing.
[[nodiscard]] std::optional<ImageHeader> readJpegHeader(std::istream& stream);

} // namespace Zorvik

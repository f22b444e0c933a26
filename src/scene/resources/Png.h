#pragma once

#include "scene/resources/ImageBudget.h"

#include <iosfwd>
#include <optional>
#include <string>

namespace Zorvik {

/// Deflate packs at most 1032 bytes into one.
constexpr uint64_t PNG_BYTES_PER_FILE_BYTE = 1032;

/// A PNG file without the chunks that don't change a pixel.
struct PlainPng {
    std::string file;
    ImageHeader header;
};

/// Reads a PNG file from the stream's position to its end, without the optional chunks that don't change a pixel.
///
/// libpng allocates a chunk's stated length before it reads the chunk, and keeps every text and profile chunk in
/// memory, inflated, however many there are. So a chunk that runs past the end of the file is refused here, with
/// `refusal` saying so, and the decoder never sees the chunks that it doesn't need. A stream that doesn't start as a
/// PNG file gives nothing and leaves `refusal` alone.
[[nodiscard]] std::optional<PlainPng> readPlainPng(std::istream& stream, std::string& refusal);

/// What the header of the PNG file at the stream's position announces, as `readPlainPng` would read it, from the heads
/// of the chunks before the pixels alone. Nothing if there is no header.
[[nodiscard]] std::optional<ImageHeader> readPngHeader(std::istream& stream);

} // namespace Zorvik

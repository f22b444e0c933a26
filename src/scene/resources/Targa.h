#pragma once

#include "scene/resources/ImageBudget.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Zorvik {

/// Rewrites a TGA file in its plainest form: the header, a palette if the pixels use one, and unpacked pixels.
/// Nothing, if the file is too short for what its header announces.
///
/// FreeImage is safe on that form only. It fills a file that is cut short from whatever is in memory, and it overruns
/// its buffers on run-length packets that cross rows.
[[nodiscard]] std::optional<std::string> toPlainTarga(std::string_view file);

/// A run-length packet repeats one pixel at most 128 times.
constexpr uint64_t TARGA_BYTES_PER_FILE_BYTE = 128;

/// The header that `readTargaHeader` reads, at the start of the file.
constexpr size_t TARGA_HEADER_BYTES = 18;

/// What the file's header announces, with what decoding its plain form makes: a bitmap of the file's pixel size,
/// beside the plain pixels that it is read from. Nothing if there is no header.
[[nodiscard]] std::optional<ImageHeader> readTargaHeader(std::string_view file);

} // namespace Zorvik

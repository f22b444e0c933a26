#pragma once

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

} // namespace Zorvik

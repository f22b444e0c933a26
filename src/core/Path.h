#pragma once

#include "core/String.h"

#include <iosfwd>

namespace Zorvik {

/// The path on disk of the file that an asset name means, or empty if there is none. Directories don't count.
///
/// Assets made on other systems name each other with backslashes and in any letter case. So slashes are converted,
/// and where the exact path doesn't exist each component is matched ignoring ASCII case. Relative names start at the
/// working directory.
[[nodiscard]] String resolveAssetPath(const String& name);

/// Opens the file that `resolveAssetPath` finds, in binary mode. The stream tests false if it can't be read.
/// Every asset is opened this way.
[[nodiscard]] std::ifstream openAsset(const String& name);

/// Whether `openAsset` would succeed.
[[nodiscard]] bool fileExists(const String& path);

/// What follows the last '.' of the whole path, or nothing.
[[nodiscard]] String getFileExtension(const String& path);

/// Up to and including the last '/', or nothing.
[[nodiscard]] String getDirectory(const String& path);

[[nodiscard]] String toForwardSlashes(const String& path);

} // namespace Zorvik

#include "core/Path.h"

#include "core/Array.h"

#include <dirent.h>
#include <sys/stat.h>

#include <fstream>

namespace Zorvik {

namespace {

bool isFile(const String& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

/// The ways `component` may be spelt in a directory: as given, then the entries that differ only in case, in order.
Array<String> spellingsOf(const String& component, const String& directory) {
    Array<String> spellings{component};
    DIR* listing = opendir(directory.isEmpty() ? "." : directory.c_str());
    if (!listing)
        return spellings;
    while (const dirent* entry = readdir(listing))
        if (component.compare(entry->d_name, false) == 0 && component != entry->d_name)
            spellings.emplace(entry->d_name);
    closedir(listing);
    std::sort(spellings.begin() + 1, spellings.end());
    return spellings;
}

/// `directory` is empty or ends in a slash.
String findIgnoringCase(const String& directory, std::string_view rest) {
    const size_t slash = rest.find('/');
    const bool isLast = slash == std::string_view::npos;
    for (const String& spelling : spellingsOf(rest.substr(0, slash), directory)) {
        String path(directory, spelling, isLast ? "" : "/");
        if (isLast && isFile(path))
            return path;
        if (struct stat status; isLast || stat(path.c_str(), &status) != 0)
            continue;
        if (String found = findIgnoringCase(path, rest.substr(slash + 1)); !found.isEmpty())
            return found;
    }
    return {};
}

} // namespace

String resolveAssetPath(const String& name) {
    const String path = toForwardSlashes(name);
    return isFile(path) ? path : findIgnoringCase({}, path);
}

std::ifstream openAsset(const String& name) {
    return std::ifstream(resolveAssetPath(name).c_str(), std::ios::binary);
}

bool fileExists(const String& path) {
    return openAsset(path).is_open();
}

String getFileExtension(const String& path) {
    const uint32_t dot = path.findLast('.');
    return dot < path.length() ? path.view().substr(dot + 1) : "";
}

String getDirectory(const String& path) {
    const uint32_t slash = path.findLast('/');
    return slash < path.length() ? path.view().substr(0, slash + 1) : "";
}

String toForwardSlashes(const String& path) {
    String converted = path;
    converted.replaceAll('\\', '/');
    return converted;
}

} // namespace Zorvik

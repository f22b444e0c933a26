#include "core/Path.h"

#include "core/Log.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace Zorvik {

namespace {

thread_local DirectoryListings* currentListings = nullptr;

bool isFile(const String& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

char folded(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

/// Of `a` and `b` by letter case ignored: below 0 if `a` comes first.
int compareFolded(std::string_view a, std::string_view b) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i)
        if (folded(a[i]) != folded(b[i]))
            return static_cast<int8_t>(folded(a[i])) - static_cast<int8_t>(folded(b[i]));
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

/// By letter case ignored, then as `String` orders them, so that of the spellings of one name the first is the one
/// that comes first in byte order.
bool listedBefore(std::string_view a, std::string_view b) {
    if (const int order = compareFolded(a, b); order != 0)
        return order < 0;
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return static_cast<int8_t>(x) < static_cast<int8_t>(y); });
}

FileDescriptor openDirectory(int parent, const char* name) {
    return FileDescriptor(openat(parent, name, O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC));
}

/// Whether `name` in the open directory is there as what `wantDirectory` asks for, links followed.
bool isThere(int directory, const std::string& name, bool wantDirectory) {
    struct stat status;
    return fstatat(directory, name.c_str(), &status, 0) == 0 && S_ISDIR(status.st_mode) == wantDirectory;
}

/// Walks `path` a component at a time, each matched in its directory through `listings`, so that the work grows with
/// the number of components alone. Empty components and `.` are left out; `..` is taken as it is. Each step opens the
/// directory from the one before, links followed, so that no component is looked up twice.
///
/// The walk ends once what it has found is as long as the longest path that the system opens, since no file can be
/// opened by it: a name is not cut short by its load's deadline, and a file of a megabyte can spell one through half a
/// million links of a folder to itself.
String findIgnoringCase(std::string_view path, DirectoryListings& listings) {
    const bool isAbsolute = path.starts_with('/');
    FileDescriptor directory = openDirectory(AT_FDCWD, isAbsolute ? "/" : ".");
    std::string found = isAbsolute ? "/" : "";
    for (size_t start = 0; directory.get() >= 0 && start <= path.size() && found.size() < PATH_MAX;) {
        const size_t slash = std::min(path.find('/', start), path.size());
        const std::string component(path.substr(start, slash - start));
        const bool isLast = slash == path.size();
        start = slash + 1;
        if (component.empty() || component == "." || component == "..") {
            if (isLast)
                return {};
            if (component == "..") {
                found += "../";
                directory = openDirectory(directory.get(), "..");
            }
            continue;
        }
        std::string spelling = component;
        if (!isThere(directory.get(), spelling, !isLast)) {
            spelling = listings.otherSpelling(directory.get(), component);
            if (spelling.empty() || !isThere(directory.get(), spelling, !isLast))
                return {};
        }
        found += spelling;
        if (isLast)
            return String(found);
        found += '/';
        directory = openDirectory(directory.get(), spelling.c_str());
    }
    return {};
}

} // namespace

DirectoryListings::DirectoryListings(String label, uint64_t maxEntries)
    : label(std::move(label)), entriesLeft(maxEntries), isOuter(!currentListings) {
    if (isOuter)
        currentListings = this;
}

DirectoryListings::~DirectoryListings() {
    if (isOuter)
        currentListings = nullptr;
}

DirectoryListings* DirectoryListings::current() {
    return currentListings;
}

std::string DirectoryListings::otherSpelling(int directory, std::string_view component) {
    const Listing* listing = listingOf(directory);
    if (!listing)
        return {};
    const char* names = listing->names.data();
    const auto first =
        std::lower_bound(listing->starts.begin(), listing->starts.end(), component,
                         [&](uint32_t at, std::string_view name) { return compareFolded(names + at, name) < 0; });
    for (auto at = first; at != listing->starts.end() && compareFolded(names + *at, component) == 0; ++at)
        if (component != names + *at)
            return names + *at;
    return {};
}

const DirectoryListings::Listing* DirectoryListings::listingOf(int directory) {
    struct stat status;
    if (fstat(directory, &status) != 0)
        return nullptr;
    std::string identity = std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
    if (const auto known = listings.find(identity); known != listings.end())
        return &known->second;

    // The descriptor goes with the listing, and the caller's is still in use.
    DIR* entries = fdopendir(openDirectory(directory, ".").release());
    if (!entries)
        return nullptr;
    Listing listing;
    while (const dirent* entry = readdir(entries)) {
        if (entriesLeft == 0) {
            closedir(entries);
            if (!exhaustedLogged)
                logWarning(concat(label, ": the directories where its names are looked for ignoring letter case hold ",
                                  "more entries than may be read; names in the rest are taken as they are spelt"));
            exhaustedLogged = true;
            return nullptr;
        }
        --entriesLeft;
        listing.starts.push_back(uint32_t(listing.names.size()));
        listing.names.append(entry->d_name).push_back('\0');
    }
    closedir(entries);
    const char* names = listing.names.data();
    std::sort(listing.starts.begin(), listing.starts.end(),
              [&](uint32_t a, uint32_t b) { return listedBefore(names + a, names + b); });
    return &listings.emplace(std::move(identity), std::move(listing)).first->second;
}

String resolveAssetPath(const String& name) {
    const String path = toForwardSlashes(name);
    if (isFile(path))
        return path;
    if (DirectoryListings* listings = DirectoryListings::current())
        return findIgnoringCase(path.view(), *listings);
    DirectoryListings ownListings(name);
    return findIgnoringCase(path.view(), ownListings);
}

FileDescriptor openRegularFile(const char* path, int flags, int mode) {
    struct stat status;
    if (stat(path, &status) == 0 && !S_ISREG(status.st_mode)) {
        errno = EINVAL;
        return FileDescriptor();
    }
    // It may have been replaced since, and opening what replaced it must not wait either.
    FileDescriptor file(open(path, flags | O_NONBLOCK | O_CLOEXEC, mode));
    if (file.get() < 0 || fstat(file.get(), &status) != 0)
        return FileDescriptor();
    if (!S_ISREG(status.st_mode)) {
        file = FileDescriptor();
        errno = EINVAL;
        return FileDescriptor();
    }
    // Left without waiting: that changes nothing for a file on disk, and a file of the kernel's that waits for what
    // it reports then ends a read at once.
    return file;
}

AssetStream::AssetStream(const String& name) : std::istream(nullptr) {
    const String path = resolveAssetPath(name);
    FileDescriptor descriptor = path.isEmpty() ? FileDescriptor() : openRegularFile(path.c_str(), O_RDONLY);
    if (descriptor.get() >= 0) {
        file = std::make_unique<__gnu_cxx::stdio_filebuf<char>>(descriptor.release(), std::ios::in | std::ios::binary);
        rdbuf(file.get());
    } else {
        if (!path.isEmpty() && errno == EINVAL)
            logError(concat(name, " is not a regular file, such as a FIFO or a device, and is not read"));
        setstate(std::ios::failbit);
    }
}

AssetStream::~AssetStream() = default;

bool fileExists(const String& path) {
    return AssetStream(path).isOpen();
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

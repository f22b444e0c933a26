#pragma once

#include "core/FileDescriptor.h"
#include "core/String.h"

#include <ext/stdio_filebuf.h>

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Zorvik {

/// The path on disk of the file that an asset name means, or empty if there is none. Directories don't count.
///
/// Assets made on other systems name each other with backslashes and in any letter case. So slashes are converted,
/// and where the exact path doesn't exist each component is matched ignoring ASCII case. A component has one spelling:
/// as given if that is there, else the first in byte order of those that differ from it only in case. Relative names
/// start at the working directory.
[[nodiscard]] String resolveAssetPath(const String& name);

/// While one lives, each directory that names are matched in ignoring case on this thread is read once, and what all
/// of them hold together is bounded; a load makes one, so that its thousands of names cost one read of their
/// directory, and a file can't make it read every directory there is. One made while another lives adds nothing to it.
///
/// It assumes that the directories don't change while it lives, and that its thread does nothing else meanwhile.
class DirectoryListings {
public:
    /// The most entries of directories that one may read: a few tens of megabytes at most.
    static constexpr uint64_t MAX_ENTRIES = 1'000'000;

    /// `label` names what the directories are read for, in the warning once they have taken all they may.
    explicit DirectoryListings(String label, uint64_t maxEntries = MAX_ENTRIES);
    DirectoryListings(const DirectoryListings&) = delete;
    DirectoryListings& operator=(const DirectoryListings&) = delete;
    ~DirectoryListings();

    /// The one that the calling thread looks through, or null.
    [[nodiscard]] static DirectoryListings* current();

    /// The entry of the open directory `directory` that `component` names ignoring case, other than `component`
    /// itself, first in byte order; empty if none.
    [[nodiscard]] std::string otherSpelling(int directory, std::string_view component);

private:
    /// The entries of one directory: their names one after another, each ended by a zero, and where each starts, in
    /// the order of their names ignoring case.
    struct Listing {
        std::string names;
        std::vector<uint32_t> starts;
    };

    /// Null if the directory can't be read, or if reading it would take more entries than are left.
    const Listing* listingOf(int directory);

    String label;
    std::unordered_map<std::string, Listing> listings; ///< By device and inode.
    uint64_t entriesLeft;
    bool exhaustedLogged = false;
    bool isOuter;
};

/// Opens `path` with the `flags` of `open(2)` if it is a regular file, links followed. Anything else (a directory, a
/// FIFO, a device, a socket) is refused without waiting for it: opening some of those for reading blocks until another
/// process comes, and reading others never ends. The descriptor is non-blocking. Returns -1 if refused, with `errno`
/// EINVAL for what is not a regular file, or if it can't be opened.
[[nodiscard]] FileDescriptor openRegularFile(const char* path, int flags, int mode = 0666);

/// The file that `resolveAssetPath` finds, read in binary mode, if it is a regular file; the stream tests false if not.
/// Every asset is read this way. What exists but is not a regular file is refused with an error that names it.
class AssetStream : public std::istream {
public:
    explicit AssetStream(const String& name);
    AssetStream(const AssetStream&) = delete;
    AssetStream& operator=(const AssetStream&) = delete;
    ~AssetStream() override;

    [[nodiscard]] bool isOpen() const { return file != nullptr; }

private:
    std::unique_ptr<__gnu_cxx::stdio_filebuf<char>> file;
};

/// Whether an `AssetStream` of `path` would be open.
[[nodiscard]] bool fileExists(const String& path);

/// What follows the last '.' of the whole path, or nothing.
[[nodiscard]] String getFileExtension(const String& path);

/// Up to and including the last '/', or nothing.
[[nodiscard]] String getDirectory(const String& path);

[[nodiscard]] String toForwardSlashes(const String& path);

} // namespace Zorvik

/*
 * Gives scripts a reference-counted object for looking at and changing directories and files.
 * Methods that take a path pass it through `resolve`, which sets relative paths against the
 * object's own current path before they reach the standard library or a POSIX call. Listings cover
 * the current path alone, so a script moves there with `changeCurrentPath` first. The registration
 * at the end ties the C++ methods to their script declarations.
 */
#include "runtime/script/library/CScriptArray.h"
#include "runtime/script/library/PortableClass.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace Zorvik {

namespace {

namespace fs = std::filesystem;

// The same value that `mkdir`, `rmdir` and `unlink` return on failure, so scripts test every int
// result alike.
constexpr int FAILURE = -1;

bool isSeparator(char character) {
    return character == '/' || character == '\\';
}

/// A colon anywhere counts as a drive's, and the empty path stays empty.
bool isAbsolute(std::string_view path) {
    return path.empty() || isSeparator(path.front()) || path.find(':') != std::string_view::npos;
}

/// The object behind the script type `Filesystem`. Its current path is its own, and not the process's.
/// Nothing here logs or raises: failures show in the results alone.
class Filesystem final : public ScriptCounted {
public:
    static Filesystem* create() { return new Filesystem; }

    // On failure the old path stays. Trailing separators go because `resolve` adds its own: from
    // `/data`, `maps//` becomes `/data/maps`. The size check keeps a lone `/` from becoming empty.
    // Nothing folds `..`, so it stays in the stored path.
    bool changeCurrentPath(const String& path) {
        std::string candidate = resolve(path);
        while (candidate.size() > 1 && isSeparator(candidate.back()))
            candidate.pop_back();
        if (!isDir(candidate))
            return false;
        currentPath = std::move(candidate);
        return true;
    }

    [[nodiscard]] String getCurrentPath() const { return currentPath; }
    [[nodiscard]] Owned<CScriptArray> getDirs() const { return list(true); }
    [[nodiscard]] Owned<CScriptArray> getFiles() const { return list(false); }

    // Follows links, unlike `isLink`: for a link to a directory both are true. A path that doesn't
    // exist gives false.
    [[nodiscard]] bool isDir(const String& path) const {
        std::error_code error;
        return fs::is_directory(resolve(path), error);
    }

    [[nodiscard]] bool isLink(const String& path) const {
        std::error_code error;
        return fs::is_symlink(resolve(path), error);
    }

    /// Fails for all but a regular file that may be read.
    [[nodiscard]] int64_t getSize(const String& path) const {
        const std::string file = resolve(path);
        std::error_code error;
        // The size comes from metadata, which needs no read permission on the file itself, hence
        // the `access` check after it. An empty file gives 0, distinct from -1.
        const uintmax_t size = fs::file_size(file, error);
        return error || access(file.c_str(), R_OK) != 0 ? FAILURE : static_cast<int64_t>(size);
    }

    // Creates the last component only, so its parent must exist; the process's umask narrows the
    // mode.
    int makeDir(const String& path) { return mkdir(resolve(path).c_str(), ACCESSPERMS); }
    // `rmdir` refuses a directory that still has entries.
    int removeDir(const String& path) { return rmdir(resolve(path).c_str()); }
    // For a link, this removes the link and leaves its target.
    int deleteFile(const String& path) { return unlink(resolve(path).c_str()); }

    /// Neither this nor `move` replaces an existing target.
    int copyFile(const String& from, const String& to) {
        std::error_code error;
        return fs::copy_file(resolve(from), resolve(to), error) ? 0 : FAILURE;
    }

    int move(const String& from, const String& to) {
        if (renameat2(AT_FDCWD, resolve(from).c_str(), AT_FDCWD, resolve(to).c_str(), RENAME_NOREPLACE) == 0)
            return 0;
        // The target is on another file system, or on one that can't promise not to replace it.
        const bool mustCopy = errno == EXDEV || errno == EINVAL;
        // `copy_file` doesn't copy directories, so one moved to another file system fails here.
        // The source is deleted only after the copy succeeded.
        return mustCopy && copyFile(from, to) == 0 ? deleteFile(from) : FAILURE;
    }

private:
    Filesystem() {
        std::error_code error;
        currentPath = fs::current_path(error).string();
    }

    // The root already ends in a separator: `etc` gives `/etc` from `/`, and `/data/etc` from
    // `/data`. An empty path comes back empty, so calls given one fail instead of acting on the
    // current directory.
    [[nodiscard]] std::string resolve(std::string_view path) const {
        if (isAbsolute(path))
            return std::string(path);
        return (currentPath + (currentPath == "/" ? "" : "/")).append(path);
    }

    /// Sorted, since the order of a directory differs from one machine to the next.
    [[nodiscard]] Owned<CScriptArray> list(bool directories) const {
        std::vector<std::string> names;
        std::error_code error;
        // An error in opening or advancing turns the iterator into the end one, so an unreadable
        // directory lists as empty. Links count as what they lead to, and whatever isn't a
        // directory is listed as a file.
        for (fs::directory_iterator entry(currentPath, error); entry != fs::directory_iterator();
             entry.increment(error))
            if (entry->is_directory(error) == directories)
                names.push_back(entry->path().filename().string());
        std::sort(names.begin(), names.end());

        // Needs a script running on this thread, since its context supplies the engine.
        const asIScriptEngine& engine = *asGetActiveContext()->GetEngine();
        CScriptArray* array = CScriptArray::create(engine.GetTypeInfoByDecl("Array<String@>"));
        for (const std::string& name : names) {
            const SharedPtr<String> text = makeShared<String>(name);
            // The elements are handles, so `add` is given the address of a pointer to the string.
            const String* handle = text.get();
            array->add(&handle);
        }
        return {array};
    }

    std::string currentPath;
};

} // namespace

// `String` and `Array<String@>` must be registered before this runs, because the declarations name
// them.
void registerScriptFilesystem(asIScriptEngine& engine) {
    declareReferenceType(engine, "Filesystem");
    PortableClass<Filesystem>(engine, "Filesystem", CallConvention::Native).counted();
    ScriptClass<Filesystem>(engine, "Filesystem")
        .factory("Filesystem @f()", &Filesystem::create)
        .method("bool changeCurrentPath(const String &in)", &Filesystem::changeCurrentPath)
        .method("String@+ getCurrentPath() const", &Filesystem::getCurrentPath)
        .method("Array<String@> @getDirs() const", &Filesystem::getDirs)
        .method("Array<String@> @getFiles() const", &Filesystem::getFiles)
        .method("bool isDir(const String &in) const", &Filesystem::isDir)
        .method("bool isLink(const String &in) const", &Filesystem::isLink)
        .method("int64 getSize(const String &in) const", &Filesystem::getSize)
        .method("int makeDir(const String &in)", &Filesystem::makeDir)
        .method("int removeDir(const String &in)", &Filesystem::removeDir)
        .method("int deleteFile(const String &in)", &Filesystem::deleteFile)
        .method("int copyFile(const String &in from, const String &in to)", &Filesystem::copyFile)
        .method("int move(const String &in from, const String &in to)", &Filesystem::move);
}

} // namespace Zorvik

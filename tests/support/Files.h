#pragma once

#include <string>
#include <string_view>

namespace Zorvik::Test {

/// The absolute path of a file of the repository, such as "Assets/Materials/UnlitMat.zmat".
[[nodiscard]] std::string sourcePath(std::string_view relative);

/// The whole file, or nothing when it can't be read.
[[nodiscard]] std::string readFile(const std::string& path);

/// Makes a FIFO at `path`, which blocks whoever opens it for reading until a writer comes.
void makeFifo(const std::string& path);
/// Binds a socket of the local domain at `path`, and closes it: the socket file stays.
void makeSocket(const std::string& path);

/// A directory of its own for one test, removed with all it holds.
class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();

    [[nodiscard]] std::string path(std::string_view relative = {}) const;

    /// Also makes the directories on the way. Returns the file's absolute path.
    std::string write(std::string_view relative, std::string_view bytes);

private:
    std::string root;
};

} // namespace Zorvik::Test

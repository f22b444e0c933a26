/*
 * Gives tests paths into the source tree, whole files as strings, special files and a scratch
 * directory. A failed `mkfifo`, `bind` or `mkdtemp` throws with its errno, while `readFile`
 * answers with an empty string. A `TempDir` resolves relative paths against the directory it made.
 */
#include "support/Files.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace Zorvik::Test {

namespace fs = std::filesystem;

std::string sourcePath(std::string_view relative) {
    return fs::path(ZORVIK_SOURCE_DIR) / relative;
}

std::string readFile(const std::string& path) {
    std::ostringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    return bytes.str();
}

void makeFifo(const std::string& path) {
    if (mkfifo(path.c_str(), 0600) != 0)
        throw std::system_error(errno, std::generic_category(), path);
}

void makeSocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The `>=` keeps one byte for the terminating zero, which `address{}` has already put there,
    // as `copy` adds none.
    if (path.size() >= sizeof address.sun_path)
        throw std::length_error("a socket's path is too long: " + path);
    path.copy(address.sun_path, path.size());
    const int socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
    const int bound = bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    // `close` may change `errno`, so the reason `bind` failed is kept first.
    const int error = errno;
    close(socketFd);
    if (bound != 0)
        throw std::system_error(error, std::generic_category(), path);
}

TempDir::TempDir() : root(fs::temp_directory_path() / "zorvik-XXXXXX") {
    // `mkdtemp` writes the unique name over the X's in `root` itself, so `root` is the final path
    // from here on.
    if (!mkdtemp(root.data()))
        throw std::system_error(errno, std::generic_category(), root);
}

TempDir::~TempDir() {
    // With an error code `remove_all` reports a failed removal instead of throwing, which would
    // end the process from a destructor.
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

std::string TempDir::path(std::string_view relative) const {
    return relative.empty() ? root : root + '/' + std::string(relative);
}

std::string TempDir::write(std::string_view relative, std::string_view bytes) {
    const fs::path file = path(relative);
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

} // namespace Zorvik::Test

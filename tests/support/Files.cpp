#include "support/Files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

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

TempDir::TempDir() : root(fs::temp_directory_path() / "zorvik-XXXXXX") {
    if (!mkdtemp(root.data()))
        throw std::system_error(errno, std::generic_category(), root);
}

TempDir::~TempDir() {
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

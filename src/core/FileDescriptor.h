#pragma once

#include <utility>

namespace Zorvik {

/// Owns a descriptor of the operating system and closes it. -1 stands for none.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    ~FileDescriptor();

    [[nodiscard]] int get() const { return fd; }
    /// Gives the descriptor up to the caller, who then closes it.
    [[nodiscard]] int release() { return std::exchange(fd, -1); }

private:
    int fd;
};

} // namespace Zorvik

#pragma once

namespace Zorvik {

/// Owns a descriptor of the operating system and closes it. -1 stands for none.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    ~FileDescriptor();

    [[nodiscard]] int get() const { return fd; }

private:
    int fd;
};

} // namespace Zorvik

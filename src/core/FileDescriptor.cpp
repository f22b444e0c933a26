#include "core/FileDescriptor.h"

#include <unistd.h>

#include <utility>

namespace Zorvik {

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept : fd(std::exchange(other.fd, -1)) {}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    std::swap(fd, other.fd);
    return *this;
}

FileDescriptor::~FileDescriptor() {
    if (fd >= 0)
        close(fd);
}

} // namespace Zorvik

#include "core/Blob.h"

#include <cstdlib>
#include <istream>
#include <limits>

namespace Zorvik {

Blob::Blob(String name, std::istream& stream, ResourceType type) : Resource(std::move(name), type) {
    const std::streamoff length = stream.seekg(0, std::ios::end).tellg();
    stream.seekg(0);
    // A directory opens as a stream of the largest size there is.
    if (length <= 0 || length == std::numeric_limits<std::streamoff>::max())
        return;
    data = static_cast<uint8_t*>(std::calloc(length, 1));
    if (!data)
        return;
    size = length;
    stream.read(reinterpret_cast<char*>(data), length);
}

Blob::Blob(String name, void* data, uint64_t size, ResourceType type)
    : Resource(std::move(name), type), data(static_cast<uint8_t*>(data)), size(size) {}

Blob::~Blob() {
    std::free(data);
}

} // namespace Zorvik

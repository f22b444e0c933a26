#pragma once

#include "core/Resource.h"

#include <iosfwd>

namespace Zorvik {

/// A resource of raw bytes.
class Blob : public Resource {
public:
    /// Reads the whole stream, from its beginning. A stream that can't tell its size gives an empty blob.
    Blob(String name, std::istream& stream, ResourceType type = ResourceType::Blob);
    /// Takes over `data`, which must come from `malloc`.
    Blob(String name, void* data, uint64_t size, ResourceType type = ResourceType::Blob);
    Blob(const Blob&) = delete;
    Blob& operator=(const Blob&) = delete;
    ~Blob() override;

    [[nodiscard]] const uint8_t* getData() const { return data; }
    [[nodiscard]] uint64_t getSize() const { return size; }

private:
    uint8_t* data = nullptr;
    uint64_t size = 0;
};

} // namespace Zorvik

#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Zorvik {

/// Reads the buffer in which a list factory receives the values that a script wrote between braces.
class InitList {
public:
    explicit InitList(void* buffer) : start(static_cast<std::byte*>(buffer)) {}

    /// The address of the next entry. Those of four bytes or more are aligned to four, never to eight.
    void* next(size_t size) {
        if (size >= ALIGNMENT)
            offset = (offset + ALIGNMENT - 1) / ALIGNMENT * ALIGNMENT;
        void* entry = start + offset;
        offset += size;
        return entry;
    }

    template <class T>
    T read() {
        T value;
        std::memcpy(&value, next(sizeof(T)), sizeof(T));
        return value;
    }

private:
    static constexpr size_t ALIGNMENT = 4;

    std::byte* start;
    size_t offset = 0;
};

} // namespace Zorvik

#pragma once

#include <cstddef>

namespace Zorvik {

/// The allocator behind counted objects, containers and the script engine. Blocks are aligned to 16 bytes.
/// Null means that memory has run out.
[[nodiscard]] void* engineMalloc(size_t size);
/// On failure the old block stays valid.
[[nodiscard]] void* engineRealloc(void* block, size_t oldSize, size_t newSize);
void engineFree(void* block);

template <class T>
[[nodiscard]] constexpr size_t bytesFor(size_t count) {
    return count * sizeof(T); // NOLINT(bugprone-sizeof-expression): the elements may well be pointers.
}

} // namespace Zorvik

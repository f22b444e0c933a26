/*
 * Passes each request straight to the C heap; the old size of a block goes unused.
 */
#include "core/Memory.h"

#include <cstdlib>

namespace Zorvik {

void* engineMalloc(size_t size) {
    return std::malloc(size);
}

void* engineRealloc(void* block, size_t, size_t newSize) {
    return std::realloc(block, newSize);
}

void engineFree(void* block) {
    std::free(block);
}

} // namespace Zorvik

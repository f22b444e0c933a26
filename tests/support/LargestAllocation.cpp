/*
 * Keeps a running maximum of allocation sizes in one atomic, which the allocator's hook raises,
 * `watch` resets and `seen` reads.
 */
#include "support/LargestAllocation.h"

#include <atomic>

/// Only there when a sanitizer is linked in.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the sanitizers chose the name.
extern "C" [[gnu::weak]] int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                                       void (*)(const volatile void*));

namespace Zorvik::Test {
namespace {

constinit std::atomic<size_t> largest = 0;

void onAllocate(const volatile void*, size_t size) {
    // A failed exchange reloads `most`, so the loop ends once this size is stored or another
    // thread has stored one at least as large.
    for (size_t most = largest; size > most && !largest.compare_exchange_weak(most, size);) {
    }
}

} // namespace

bool LargestAllocation::canWatch() {
    return __sanitizer_install_malloc_and_free_hooks != nullptr;
}

void LargestAllocation::watch() {
    // The static's initializer runs once, so further calls add no second hook and only reset the
    // maximum.
    [[maybe_unused]] static const bool installed =
        canWatch() && __sanitizer_install_malloc_and_free_hooks(onAllocate, [](const volatile void*) {});
    largest = 0;
}

size_t LargestAllocation::seen() {
    return largest;
}

} // namespace Zorvik::Test

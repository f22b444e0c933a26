#pragma once

#include <cstddef>

namespace Zorvik::Test {

/// Watches the largest block that the heap hands out, through the hooks of a sanitizer's allocator. Without a sanitizer
/// there are no hooks, and nothing is watched. Any thread.
class LargestAllocation {
public:
    [[nodiscard]] static bool canWatch();
    /// Forgets what was seen so far.
    static void watch();
    /// The largest block asked for since `watch`; 0 where nothing is watched.
    [[nodiscard]] static size_t seen();
};

} // namespace Zorvik::Test

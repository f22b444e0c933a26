#pragma once

#include <cstddef>

namespace Zorvik::Test {

/// What a leak would make grow. A sanitizer brings its own allocator, so under one `heapBytes` stands still.
struct Usage {
    /// An OpenGL context must be current.
    [[nodiscard]] static Usage measure();

    int glObjects = 0;
    size_t heapBytes = 0;
};

} // namespace Zorvik::Test

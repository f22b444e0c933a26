#include "support/Usage.h"

#include "render/gl/OpenGL.h"

#include <algorithm>
#include <malloc.h>

namespace Zorvik::Test {

Usage Usage::measure() {
    Usage usage;
    glFinish();
    // A driver either reuses names, which keeps them small, or counts on; then buffers have the highest.
    GLuint newest = 0;
    glGenBuffers(1, &newest);
    glDeleteBuffers(1, &newest);
    for (GLuint name = 1; name <= std::max(newest, 5000u); ++name)
        usage.glObjects += glIsTexture(name) + glIsBuffer(name) + glIsVertexArray(name) + glIsFramebuffer(name) +
                           glIsRenderbuffer(name) + glIsProgram(name) + glIsShader(name);

    const struct mallinfo2 heap = mallinfo2();
    usage.heapBytes = heap.uordblks + heap.hblkhd;
    return usage;
}

} // namespace Zorvik::Test

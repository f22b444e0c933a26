/*
 * Logs pending GL errors by name. `checkGLError` has to loop because `glGetError` returns and
 * clears one flag at a time.
 */
#include "render/gl/OpenGL.h"

#include "core/Log.h"

namespace Zorvik {

namespace {

const char* describe(GLenum error) {
    switch (error) {
    case GL_INVALID_ENUM: return "OpenGL: Invalid enum found\n";
    case GL_INVALID_VALUE: return "OpenGL: Invalid value found\n";
    case GL_INVALID_OPERATION: return "OpenGL: Invalid operation found\n";
    case GL_STACK_OVERFLOW: return "OpenGL: Stack overflow found\n";
    case GL_STACK_UNDERFLOW: return "OpenGL: Stack underflow found\n";
    case GL_OUT_OF_MEMORY: return "OpenGL: Stack out of memory\n";
    case GL_TABLE_TOO_LARGE: return "Table too large\n";
    // The caller logs nothing for such a code, but its loop still consumes it.
    default: return nullptr;
    }
}

} // namespace

void checkGLError() {
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
        if (const char* text = describe(error))
            logError(text);
}

} // namespace Zorvik

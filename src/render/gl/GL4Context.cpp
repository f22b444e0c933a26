#include "render/gl/GL4Context.h"

#include "core/Log.h"
#include "render/gl/OpenGL.h"

#include <SDL_video.h>

#include <cstdio>

namespace Zorvik {

GL4Context::~GL4Context() {
    if (!handle)
        return;
    SDL_GL_DeleteContext(handle);
    SDL_GL_UnloadLibrary();
    std::fputs("Deleted context!", stdout);
}

void GL4Context::setAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 2);
    // The core profile has no grey textures.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

void GL4Context::create(SDL_Window* window) {
    if (handle)
        return;
    SDL_ClearError();
    handle = SDL_GL_CreateContext(window);
    echo(SDL_GetError());
    if (!handle) {
        logError("Failed to create SDL Context");
        return;
    }

    // SDL would unload OpenGL with the last window, and could then no longer delete the context.
    SDL_GL_LoadLibrary(nullptr);
    usable = loadFunctions();
    if (usable)
        onCreated();
    release();
}

bool GL4Context::loadFunctions() {
    glewExperimental = GL_TRUE;
    const GLenum result = glewInit();
    glGetError();

    // Under Wayland there is no GLX to load, and all that matters has been loaded before that is found out.
    if (result != GLEW_OK && result != GLEW_ERROR_NO_GLX_DISPLAY) {
        std::fprintf(stderr, "%s\n", reinterpret_cast<const char*>(glewGetErrorString(result)));
        return logIssue(true, "Error initializing GL extensions");
    }
    return GLEW_VERSION_4_2 || logIssue(true, "System does not support OpenGL 4.2");
}

bool GL4Context::makeCurrent(SDL_Window* window) const {
    if (!usable)
        return false;
    return SDL_GL_MakeCurrent(window, handle) == 0 ||
           logIssue(true, String("Failed to set current render context: ") + SDL_GetError());
}

void GL4Context::release() {
    SDL_GL_MakeCurrent(nullptr, nullptr);
}

} // namespace Zorvik

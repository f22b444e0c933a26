// A library that is preloaded into the engine. When a script has made a file named "census", the next frame that is
// shown prints what the process holds.

#include "support/Usage.h"

#include <SDL_video.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

long countEntries(const char* directory) {
    return std::distance(std::filesystem::directory_iterator(directory), {});
}

long residentBytes() {
    long totalPages = 0;
    long residentPages = 0;
    std::ifstream("/proc/self/statm") >> totalPages >> residentPages;
    return residentPages * sysconf(_SC_PAGESIZE);
}

} // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    static const auto swap = reinterpret_cast<decltype(&SDL_GL_SwapWindow)>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    swap(window);
    if (unlink("census") != 0)
        return;

    const auto usage = Zorvik::Test::Usage::measure();
    std::printf("Census: %zu heap bytes, %ld resident bytes, %d OpenGL objects, %ld open files, %ld threads\n",
                usage.heapBytes, residentBytes(), usage.glObjects, countEntries("/proc/self/fd"),
                countEntries("/proc/self/task"));
}

/*
 * Goes past SDL to the X server, using the display and window that SDL reports, to have a window's
 * picture kept and to read it back as opaque colors.
 */
#include "support/WindowImage.h"

#include <SDL_syswm.h>
#include <X11/Xutil.h>

namespace Zorvik::Test {

namespace {

auto x11HandlesOf(SDL_Window* window) {
    SDL_SysWMinfo info{};
    // SDL checks this version to learn which layout the caller has, and refuses to fill the
    // structure without it.
    SDL_VERSION(&info.version);
    SDL_GetWindowWMInfo(window, &info);
    return info.info.x11;
}

} // namespace

void keepWindowImage(SDL_Window* window) {
    const auto x11 = x11HandlesOf(window);
    XSetWindowAttributes attributes{};
    attributes.backing_store = Always;
    XChangeWindowAttributes(x11.display, x11.window, CWBackingStore, &attributes);
}

std::vector<Color> readWindowImage(SDL_Window* window, uint32_t width, uint32_t height) {
    const auto x11 = x11HandlesOf(window);
    XImage* image = XGetImage(x11.display, x11.window, 0, 0, width, height, AllPlanes, ZPixmap);
    std::vector<Color> pixels;
    pixels.reserve(width * height);
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const unsigned long value = XGetPixel(image, x, y);
            // A value of 0x123456 becomes red 0x12, green 0x34 and blue 0x56.
            pixels.emplace_back(uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value), uint8_t(255));
        }
    }
    XDestroyImage(image);
    return pixels;
}

} // namespace Zorvik::Test

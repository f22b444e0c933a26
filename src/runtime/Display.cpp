#include "runtime/Display.h"

#include "core/Log.h"
#include "core/String.h"

#include <SDL_video.h>

namespace Zorvik {

namespace {

uint32_t checkedCount(int count, const char* failure) {
    if (count >= 0)
        return static_cast<uint32_t>(count);
    logError(String(failure) + SDL_GetError());
    return 0;
}

DisplayMode toDisplayMode(const SDL_DisplayMode& mode) {
    return {static_cast<uint32_t>(mode.w), static_cast<uint32_t>(mode.h), static_cast<uint32_t>(mode.refresh_rate)};
}

} // namespace

uint32_t getDisplayCount() {
    return checkedCount(SDL_GetNumVideoDisplays(), "Failed getting display number: ");
}

SharedPtr<Display> Display::getDisplay(uint32_t index) {
    const uint32_t count = getDisplayCount();
    if (index < count)
        return new Display(static_cast<int>(index));
    logError("Display nr out of bounds. There are only " + String(count) + " displays available on this device ");
    return {};
}

uint32_t Display::getDisplayModeCount() const {
    return checkedCount(SDL_GetNumDisplayModes(index), "Failed getting display modes: ");
}

DisplayMode Display::getDisplayMode(uint32_t modeIndex) const {
    const auto count = static_cast<int>(getDisplayModeCount());
    const auto wanted = static_cast<int>(modeIndex);
    if (wanted >= count) {
        logError("DisplayMode out of bounds:  There are only " + String(count) +
                 "display modes available on this display");
        return {};
    }

    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(index, wanted, &mode) == 0)
        return toDisplayMode(mode);
    logError("Failed getting display mode: " + String(wanted) + " " + SDL_GetError());
    return {};
}

DisplayMode Display::getCurrentDisplayMode() const {
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(index, &mode) == 0)
        return toDisplayMode(mode);
    logError(String("Failed getting display mode: ") + SDL_GetError());
    return {};
}

} // namespace Zorvik

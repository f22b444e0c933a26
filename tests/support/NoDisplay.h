#pragma once

#include <cstdlib>

namespace Zorvik::Test {

/// Keeps SDL off every display for the rest of this test's process, so that no message box waits for a click.
/// Call it before any thread starts.
inline void disconnectFromDisplay() {
    unsetenv("DISPLAY");
    setenv("SDL_VIDEODRIVER", "dummy", 1);
}

} // namespace Zorvik::Test

#pragma once

#include "support/ChildProcess.h"

#include <cstdint>

struct _XDisplay;

namespace Zorvik::Test {

/// An X server for one test, where no other test takes the focus or covers a window. It becomes the display of this
/// process and its children, so make it before any thread starts. One thread at a time may use it.
class VirtualDisplay {
public:
    static constexpr int WIDTH = 1280;
    static constexpr int HEIGHT = 720;

    /// Throws if the server doesn't start.
    VirtualDisplay();
    ~VirtualDisplay();

    /// Works the keyboard and the mouse. False if the command fails.
    static bool xdotool(const std::string& arguments);

    [[nodiscard]] bool hasWindow() const;

    /// Does what a window manager does when the user closes a window, to each that there is.
    void closeWindows() const;

    /// The pixels of the screen's middle, half as wide and high as it is.
    [[nodiscard]] std::vector<uint32_t> readMiddle() const;

private:
    ChildProcess server;
    _XDisplay* connection = nullptr;
};

} // namespace Zorvik::Test

#include "support/VirtualDisplay.h"

#include <X11/Xutil.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>

namespace Zorvik::Test {

VirtualDisplay::VirtualDisplay()
    : server({"sh", "-c",
              "exec Xvfb -displayfd 1 -noreset -screen 0 " + std::to_string(WIDTH) + "x" + std::to_string(HEIGHT) +
                  "x24 2>/dev/null"}) {
    const std::string name = ":" + server.readLine().value_or("none");
    connection = XOpenDisplay(name.c_str());
    if (!connection)
        throw std::runtime_error("Xvfb didn't start");
    setenv("DISPLAY", name.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
}

VirtualDisplay::~VirtualDisplay() {
    XCloseDisplay(connection);
    // A server that is killed outright leaves its socket behind.
    kill(server.id(), SIGTERM);
    server.wait();
}

bool VirtualDisplay::xdotool(const std::string& arguments) {
    return ChildProcess({"sh", "-c", "xdotool " + arguments}).wait().code == 0;
}

bool VirtualDisplay::hasWindow() const {
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    XQueryTree(connection, DefaultRootWindow(connection), &root, &parent, &children, &count);
    XFree(children);
    return count > 0;
}

std::vector<uint32_t> VirtualDisplay::readMiddle() const {
    XImage* image = XGetImage(connection, DefaultRootWindow(connection), WIDTH / 4, HEIGHT / 4, WIDTH / 2, HEIGHT / 2,
                              AllPlanes, ZPixmap);
    const auto* first = reinterpret_cast<const uint32_t*>(image->data);
    std::vector<uint32_t> pixels(first, first + image->width * image->height);
    XDestroyImage(image);
    return pixels;
}

} // namespace Zorvik::Test

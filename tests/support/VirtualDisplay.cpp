/*
 * Runs Xvfb as a child process, connects to it and makes it the display in the environment. The
 * one connection serves to find windows, ask them to close and read the screen, while xdotool runs
 * as a process of its own and finds the server through DISPLAY.
 */
#include "support/VirtualDisplay.h"

#include <X11/Xutil.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace Zorvik::Test {

namespace {

constexpr std::chrono::hours LONGER_THAN_ANY_TEST(1);

std::vector<::Window> listWindows(Display* connection) {
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    XQueryTree(connection, DefaultRootWindow(connection), &root, &parent, &children, &count);
    std::vector<::Window> windows(children, children + count);
    XFree(children);
    return windows;
}

} // namespace

// With exec the shell becomes Xvfb, so the signals sent to server.id() reach the server itself.
// Xvfb picks a free display and writes its number to standard output, for example 99 for ":99".
VirtualDisplay::VirtualDisplay()
    : server({"sh", "-c",
              "exec Xvfb -displayfd 1 -noreset -screen 0 " + std::to_string(WIDTH) + "x" + std::to_string(HEIGHT) +
                  "x24 2>/dev/null"},
             ".", LONGER_THAN_ANY_TEST) {
    // If the server ends without a number, the name is ":none", which can't be opened, so the
    // constructor throws.
    const std::string name = ":" + server.readLine().value_or("none");
    connection = XOpenDisplay(name.c_str());
    if (!connection)
        throw std::runtime_error("Xvfb didn't start");
    setenv("DISPLAY", name.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
}

VirtualDisplay::~VirtualDisplay() {
    // Closed while the server still runs, since Xlib by default ends the whole program when it
    // finds a connection broken.
    XCloseDisplay(connection);
    // A server that is killed outright leaves its socket behind, so it is asked to end. One that is asked just before
    // it goes to sleep sleeps on for minutes, so it is asked again until it has gone, and killed only at last.
    constexpr auto ASKING_INTERVAL = std::chrono::milliseconds(100);
    constexpr int TIMES_TO_ASK = 50;
    // Asks for about 5 seconds at most, 50 times 100 ms.
    for (int asked = 0; asked < TIMES_TO_ASK && !server.hasEnded(); ++asked) {
        kill(server.id(), SIGTERM);
        std::this_thread::sleep_for(ASKING_INTERVAL);
    }
    if (!server.hasEnded())
        kill(server.id(), SIGKILL);
    server.wait();
}

bool VirtualDisplay::xdotool(const std::string& arguments) {
    return ChildProcess({"sh", "-c", "xdotool " + arguments}).wait().code == 0;
}

bool VirtualDisplay::hasWindow() const {
    return !listWindows(connection).empty();
}

void VirtualDisplay::closeWindows() const {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.message_type = XInternAtom(connection, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(connection, "WM_DELETE_WINDOW", False));

    // The grab keeps the windows from going away meanwhile.
    XGrabServer(connection);
    for (const ::Window window : listWindows(connection)) {
        Atom* protocols = nullptr;
        int count = 0;
        // A window that has no list of protocols is passed over.
        if (!XGetWMProtocols(connection, window, &protocols, &count))
            continue;
        XFree(protocols);
        event.xclient.window = window;
        XSendEvent(connection, window, False, NoEventMask, &event);
    }
    XUngrabServer(connection);
    // Waits until the server has handled the requests, so the messages are sent before this
    // returns.
    XSync(connection, False);
}

std::vector<uint32_t> VirtualDisplay::readMiddle() const {
    // Starts at (320, 180) and takes 640 by 360 pixels.
    XImage* image = XGetImage(connection, DefaultRootWindow(connection), WIDTH / 4, HEIGHT / 4, WIDTH / 2, HEIGHT / 2,
                              AllPlanes, ZPixmap);
    const auto* first = reinterpret_cast<const uint32_t*>(image->data);
    std::vector<uint32_t> pixels(first, first + image->width * image->height);
    XDestroyImage(image);
    return pixels;
}

} // namespace Zorvik::Test

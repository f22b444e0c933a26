/*
 * Keeps the state of a window and forwards its operations to the platform's handle when there is
 * one.
 */
#include "runtime/Window.h"

#include <utility>

namespace Zorvik {

Window::Window(uint32_t width, uint32_t height, bool fullScreen) : Canvas(width, height), fullScreen(fullScreen) {}

// The handle is shared and may outlive this object, so the window is closed explicitly.
Window::~Window() {
    close();
}

void Window::setHandle(SharedPtr<WindowHandle> newHandle) {
    handle = std::move(newHandle);
}

void Window::open() {
    if (handle)
        handle->open();
}

void Window::close() {
    if (handle)
        handle->close();
}

bool Window::isOpen() const {
    return handle && handle->isOpen();
}

void Window::setCursorPos(int32_t x, int32_t y) {
    if (handle)
        handle->setCursorPos(x, y);
}

uint32_t Window::getDisplayIndex() const {
    return handle ? handle->getDisplayIndex() : 0;
}

void Window::resized(uint32_t newWidth, uint32_t newHeight) {
    // The new size is stored first, so that it is already in place when the handle recreates its
    // targets.
    width = newWidth;
    height = newHeight;
    if (handle)
        handle->recreateTargets();
}

void Window::set_GrabInput(bool grab) {
    grabInput = grab;
    if (handle)
        handle->setGrabInput(grab);
}

void Window::set_VSync(bool on) {
    vSync = on;
    if (handle)
        handle->setVSync(on);
}

} // namespace Zorvik

#include "render/gl/GLWindow.h"

#include "core/Log.h"
#include "core/jobs/ThreadPool.h"
#include "render/Renderer.h"
#include "render/gl/GL4Context.h"
#include "render/gl/GLCanvas.h"
#include "runtime/EventLoop.h"
#include "runtime/Window.h"

#include <SDL_mouse.h>
#include <SDL_video.h>

namespace Zorvik {

GLWindow::Current::Current(GLWindow& window) : lock(window.mutex) {
    if (window.sdlWindow && window.context.makeCurrent(window.sdlWindow))
        window.windowQueue.runAll();
    else
        lock.unlock();
}

GLWindow::Current::~Current() {
    if (lock)
        GL4Context::release();
}

GLWindow::GLWindow(Window& window, Renderer& renderer, GL4Context& context, CallQueue& releaseQueue)
    : window(&window), renderer(&renderer), context(context), releaseQueue(releaseQueue),
      canvas(makeShared<GLCanvas>()) {
    window.gpuHandle.observe(canvas.get());
}

GLWindow::~GLWindow() {
    close();
    // The targets can be deleted only where the context is current.
    if (canvas->gBuffer)
        releaseQueue.post([dying = canvas] { dying->destroy(); });
}

void GLWindow::open() {
    const SharedPtr<Window> source = window.lock();
    if (!source || sdlWindow)
        return;

    // The frame that is being drawn has the context.
    renderer->waitForFrame();
    mainCallQueue().invokeAndWait([&] { createSDLWindow(*source); });
    if (!sdlWindow)
        return;

    context.create(sdlWindow);
    setVSync(source->get_VSync());
    setGrabInput(source->get_GrabInput());
    if (createTargets(*source))
        introduceToPoolThreads();
}

void GLWindow::createSDLWindow(const Window& source) {
    GL4Context::setAttributes();
    const uint32_t flags =
        SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | (source.get_fullScreen() ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_RESIZABLE);
    sdlWindow = SDL_CreateWindow("Zorvik", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 static_cast<int>(source.width), static_cast<int>(source.height), flags);
    if (sdlWindow)
        EventLoop::attachWindow(sdlWindow, window);
    else
        logError("Failed to create SDL window");
}

bool GLWindow::createTargets(const Window& source) {
    const Current current(*this);
    if (!current)
        return false;
    // Windows that come and go between frames would otherwise pile up their targets.
    releaseQueue.runAll();
    canvas->create(source.width, source.height);
    return true;
}

// A driver sets a thread up when a context first becomes current there, which would otherwise stall a frame.
void GLWindow::introduceToPoolThreads() {
    ThreadPool& pool = ThreadPool::global();
    Job* chain = nullptr;
    for (uint32_t i = 0; i <= pool.getThreadCount(); ++i) {
        Job* job = Job::calling([this] { const Current current(*this); });
        job->setNext(std::exchange(chain, job));
    }
    pool.runAndWait(chain);
}

void GLWindow::close() {
    if (!sdlWindow)
        return;
    const std::lock_guard lock(mutex);
    mainCallQueue().invokeAndWait([closing = std::exchange(sdlWindow, nullptr)] {
        EventLoop::detachWindow(closing);
        SDL_DestroyWindow(closing);
    });
}

uint32_t GLWindow::id() const {
    return sdlWindow ? SDL_GetWindowID(sdlWindow) : 0;
}

void GLWindow::setVSync(bool on) {
    windowQueue.post([on] { SDL_GL_SetSwapInterval(on ? 1 : 0); });
}

void GLWindow::setGrabInput(bool grab) {
    // By its ID, because the window may be gone by the time of the call.
    mainCallQueue().post([id = id(), on = grab ? SDL_TRUE : SDL_FALSE] {
        if (SDL_Window* target = SDL_GetWindowFromID(id))
            SDL_SetWindowGrab(target, on);
        SDL_SetRelativeMouseMode(on);
    });
}

void GLWindow::setCursorPos(int32_t x, int32_t y) {
    if (sdlWindow)
        SDL_WarpMouseInWindow(sdlWindow, x, y);
}

void GLWindow::recreateTargets() {
    // The size is read here: by the time of the call a script may be changing it.
    if (const Window* source = window.get())
        windowQueue.post([this, width = source->width, height = source->height] { canvas->create(width, height); });
}

uint32_t GLWindow::getDisplayIndex() const {
    const int index = SDL_GetWindowDisplayIndex(sdlWindow);
    if (index >= 0)
        return static_cast<uint32_t>(index);
    logError(String("Failed to get Window display index: ") + SDL_GetError());
    return 0;
}

void GLWindow::swapBuffers() {
    SDL_GL_SwapWindow(sdlWindow);
}

} // namespace Zorvik

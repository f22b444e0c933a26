#pragma once

#include "runtime/CallQueue.h"
#include "runtime/WindowHandle.h"

#include <mutex>

struct SDL_Window;

namespace Zorvik {

class GL4Context;
class GLCanvas;
class Renderer;
class Window;

/// The SDL window of a `Window`, and its render targets. SDL wants its windows made and destroyed on the main thread,
/// so opening and closing wait for that thread to pump its events.
class GLWindow final : public WindowHandle {
public:
    /// Makes the context current for a window, on this thread, and keeps the window from closing meanwhile.
    /// The thread must not wait for jobs while it has one: it would run others with the context current.
    class Current {
    public:
        explicit Current(GLWindow& window);
        ~Current();

        /// False if the window is closed, or there is no working context.
        explicit operator bool() const { return lock.owns_lock(); }

    private:
        std::unique_lock<std::mutex> lock;
    };

    /// `context` and `releaseQueue` belong to `renderer`, which the window keeps alive.
    GLWindow(Window& window, Renderer& renderer, GL4Context& context, CallQueue& releaseQueue);
    ~GLWindow() override;

    void setVSync(bool on) override;
    void setGrabInput(bool grab) override;
    void setCursorPos(int32_t x, int32_t y) override;
    void open() override;
    void close() override;
    [[nodiscard]] bool isOpen() const override { return sdlWindow != nullptr; }
    [[nodiscard]] uint32_t id() const override;
    void recreateTargets() override;
    [[nodiscard]] uint32_t getDisplayIndex() const override;

    /// The window must be current.
    void swapBuffers();

    /// Null while the window is closed.
    [[nodiscard]] SDL_Window* getSDLWindow() const { return sdlWindow; }

private:
    void createSDLWindow(const Window& source);
    bool createTargets(const Window& source);
    void introduceToPoolThreads();

    WeakPtr<Window> window;
    SharedPtr<Renderer> renderer;
    GL4Context& context;
    CallQueue& releaseQueue;
    SharedPtr<GLCanvas> canvas;
    CallQueue windowQueue; ///< Drained whenever the window is made current.

    std::mutex mutex;
    SDL_Window* sdlWindow = nullptr; ///< Changed only under `mutex`, or while no frame is drawn.
};

} // namespace Zorvik

#pragma once

#include <boost/function.hpp>

struct SDL_Window;

namespace Zorvik {

/// The one OpenGL context that all windows of a renderer share. It is current on one thread at a time, and on none
/// between uses.
class GL4Context {
public:
    /// `onCreated` runs once, with the new context current.
    explicit GL4Context(boost::function<void()> onCreated) : onCreated(std::move(onCreated)) {}
    GL4Context(const GL4Context&) = delete;
    GL4Context& operator=(const GL4Context&) = delete;
    ~GL4Context();

    /// Tells SDL what the context needs of the windows that are made from now on.
    static void setAttributes();

    /// Does nothing once there is a context. Failures are logged.
    void create(SDL_Window* window);

    /// False if no context with OpenGL 4.2 could be made, which was logged then, or if SDL refuses.
    [[nodiscard]] bool makeCurrent(SDL_Window* window) const;
    static void release();

private:
    [[nodiscard]] static bool loadFunctions();

    void* handle = nullptr;
    bool usable = false;
    boost::function<void()> onCreated;
};

} // namespace Zorvik

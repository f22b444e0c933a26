#pragma once

#include "core/SharedPtr.h"

#include <cstdint>

namespace Zorvik {

class Window;

/// Makes windows and draws them. Script thread only.
class Renderer : public zRefBase {
public:
    /// Takes a picture of the scenes as they are now, and has it drawn into every open window while the caller goes
    /// on. Also answers the picking requests of the frame before.
    virtual void render() = 0;

    /// Drops every GPU object. Resources are uploaded again when they are next drawn.
    virtual void releaseCache() = 0;

    /// Returns when the last frame has been drawn.
    virtual void waitForFrame() = 0;

    /// Also forgets that frame, and leaves its picking requests unanswered. A frame holds its windows and they hold
    /// the renderer, so whoever has called `render` calls this before letting go.
    virtual void finish() = 0;

    /// The window is closed at first. It is drawn for as long as the caller keeps it.
    [[nodiscard]] virtual SharedPtr<Window> createWindow(uint32_t width, uint32_t height, bool fullscreen) = 0;

    /// The share of its colour that a lit surface shows where no light reaches it.
    virtual void setBaseLightLevel(float level) = 0;
};

} // namespace Zorvik

#pragma once

#include "render/RenderCamera.h"

namespace Zorvik {

class Canvas;
class RenderTexture;
class Viewport;
class WindowHandle;

/// In pixels, from the lower left corner.
struct PixelRect {
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
};

struct RenderViewport {
    /// Its cameras have seen nothing yet.
    RenderViewport(Viewport& source, DrawingState& state);

    PixelRect rect;
    ScratchArray<RenderCamera*> cameras; ///< The enabled ones, from the lowest layer up.
    Color clearColor;
    bool clearEnabled;
    Viewport* viewport; ///< Valid only while the frame is being collected.
};

struct RenderCanvas {
    RenderCanvas(Canvas& source, DrawingState& state);

    uint32_t width;
    uint32_t height;
    GPUObject* gpuCanvas; ///< Null until a render texture has been prepared.
    ScratchArray<RenderViewport*> viewports;
    Canvas* canvas; ///< Valid only while the frame is being collected.

    /// Its share of the frame's picking requests.
    uint32_t firstRequest = 0;
    uint32_t requestCount = 0;
};

struct RenderWindow : RenderCanvas {
    using RenderCanvas::RenderCanvas;

    WindowHandle* windowHandle = nullptr;
};

struct RenderRenderTexture : RenderCanvas {
    RenderRenderTexture(RenderTexture& source, DrawingState& state);

    RenderTexture* renderTexture; ///< Valid only until the frame has been prepared.
};

} // namespace Zorvik

/*
 * Copies a canvas, its viewports and their enabled cameras into records in the frame's scratch
 * memory. Each constructor creates the records one level below it, so building a canvas record
 * builds the whole tree.
 */
#include "render/RenderCanvas.h"

#include "render/DrawingState.h"
#include "render/RenderTexture.h"
#include "render/Viewport.h"

namespace Zorvik {

RenderViewport::RenderViewport(Viewport& source, DrawingState& state)
    : rect{source.x, source.y, source.width, source.height}, cameras(state.scope), clearColor(source.clearColor),
      clearEnabled(source.clearEnabled), viewport(&source) {
    for (const auto& [layer, camera] : source.getCameras()) {
        // A disabled camera leaves no gap, so a position in `cameras` is not a layer number.
        if (!camera->isEnabled())
            continue;
        auto* record = state.scope.create<RenderCamera>(camera->get_xForm(), camera->getProjection(), state);
        record->camera = camera.get();
        cameras.add(record);
    }
}

RenderCanvas::RenderCanvas(Canvas& source, DrawingState& state)
    : width(source.width), height(source.height), gpuCanvas(source.gpuHandle.get()), viewports(state.scope),
      canvas(&source) {
    for (const auto& [index, viewport] : source.getViewports())
        viewports.add(state.scope.create<RenderViewport>(*viewport, state));
}

RenderRenderTexture::RenderRenderTexture(RenderTexture& source, DrawingState& state)
    : RenderCanvas(source, state), renderTexture(&source) {}

} // namespace Zorvik

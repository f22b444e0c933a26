#pragma once

#include "render/DrawingState.h"

namespace Zorvik {

class GL4Device;

/// Draws one prepared frame. Each camera fills the G-buffer with its lit surfaces, adds up its lights from that, draws
/// its unlit, blended and additive surfaces over the result, and may grade it through a colour look-up table.
class RenderJob {
public:
    /// Copies what it needs of `defaults`, so it is made on the script thread.
    RenderJob(GL4Device& device, DrawingState& state, const DefaultMaterials& defaults);

    /// On any thread, while no other has the context.
    void run();

private:
    using Slot = RendererSettings::Slot;

    void renderOffscreen();
    void renderShadowMap(const RenderShadowMap& map);
    void renderCanvas(const RenderCanvas& canvas);
    void renderCamera(const RenderCanvas& canvas, const RenderViewport& viewport, RenderCamera& camera);
    void renderLights(const RenderLists& lists);
    void renderFullScreenLight(const RenderLight& light, Slot plain, Slot shadowed);
    void renderUnlit(RenderCamera& camera);
    void renderPicking(const RenderCanvas& canvas);
    void renderPickingList(const RenderList& list);
    void readPickingIds(const RenderCanvas& canvas);
    void drawList(const RenderList& list);

    /// Logs an error if the slot is empty.
    [[nodiscard]] const RenderMaterial& lightMaterial(Slot slot) const;

    GL4Device& device;
    DrawingState& state;
    std::array<RenderMaterial, RendererSettings::SLOT_COUNT> materials;
};

} // namespace Zorvik

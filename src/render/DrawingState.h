#pragma once

#include "render/DefaultMaterials.h"
#include "render/FramePicking.h"
#include "render/RenderShadowMap.h"

namespace Zorvik {

class Window;

/// All that one frame draws. The script thread collects it, prepares it and at last clears it. In between the render
/// job has it to itself, and touches nothing else that a script can reach.
class DrawingState {
public:
    using Slot = RendererSettings::Slot;

    DrawingState();
    DrawingState(const DrawingState&) = delete;
    DrawingState& operator=(const DrawingState&) = delete;
    ~DrawingState();

    /// Records the open ones of `sources`, the last first, and the render textures that they show. It needs no GPU,
    /// and may run while another state is drawn.
    void collect(std::span<const WeakPtr<Window>> sources);

    /// Whether some records wait for `prepare`.
    [[nodiscard]] bool hasPendingRecords() const;

    /// Gives the resources that lacked them default materials and GPU objects, and completes their records. That
    /// changes the resources, so no script may have run since `collect`. The cache's context must be current.
    void prepare(const DefaultMaterials& defaults, Cache& cache, CallQueue* releaseQueue);

    /// Leaves `record` empty until `prepare` fills it from `surface`, which must last until then.
    void addPending(RenderSurface& record, Surface& surface, std::optional<Slot> fallback = {});

    /// Holds a surface that was made for this frame alone.
    [[nodiscard]] Surface& keep(SharedPtr<Surface> surface);

    /// Lets go of everything, and leaves the picking requests unanswered.
    void clear();

    ScratchScope scope;
    ScratchArray<RenderWindow*> windows{scope};
    ScratchArray<RenderRenderTexture*> renderTextures{scope};
    ScratchMap<SpotShadowMap*, RenderSpotShadowMap*> spotShadowMaps{scope};
    RenderSurface screenSurface; ///< The full-screen triangle, without a material.
    FramePicking picking;

private:
    struct PendingSurface {
        RenderSurface* record;
        Surface* surface;
        std::optional<Slot> fallback;
    };

    void collectWindow(Window& window);
    void collectCanvas(RenderCanvas& canvas);
    void collectCamera(RenderCamera& record);
    void collectLookUp(RenderCamera& record, Material& lookUp);
    void collectCascades(RenderLight& record, const Camera& viewer);
    void collectSpotShadow(RenderLight& record, const Camera& viewer);
    void collectVolume(RenderSurface& record, Surface& volume);
    void addRenderTexture(RenderTexture& texture);

    ScratchArray<SharedPtr<WindowHandle>> windowHandles{scope};
    ScratchArray<SharedPtr<Surface>> keptSurfaces{scope};
    ScratchArray<PendingSurface> pendingSurfaces{scope};
    ScratchArray<zPair<RenderSurface*, Surface*>> pendingVolumes{scope};
    ScratchArray<zPair<RenderShadowMap*, CascadedShadowMap*>> pendingCascades{scope};
};

} // namespace Zorvik

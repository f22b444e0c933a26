/*
 * Gathers what is to be drawn in a frame, from windows through viewports and cameras to surfaces,
 * lights and shadows. `collect` fills records and notes those whose resources aren't on the GPU
 * yet, `prepare` uploads these and completes the records, and `clear` drops everything before the
 * next round. The records live in `scope` and are linked by bare pointers, so none may be used
 * after `clear`. Render textures and spot shadow maps have one record each, however many cameras
 * need them.
 */
#include "render/DrawingState.h"

#include "render/Cache.h"
#include "render/DebugInfo.h"
#include "render/Model.h"
#include "render/RenderTexture.h"
#include "runtime/Window.h"

#include <algorithm>

namespace Zorvik {

DrawingState::DrawingState() = default;

DrawingState::~DrawingState() = default;

// Takes the windows from last to first and skips those that are gone or closed. Render textures
// are gone through by index, from the count at the start downwards, because the loop itself may
// append more: with two at the start it visits 1 and 0, and not one that is added as number 2.
void DrawingState::collect(std::span<const WeakPtr<Window>> sources) {
    for (auto source = sources.rbegin(); source != sources.rend(); ++source)
        if (Window* window = source->get(); window && window->isOpen())
            collectWindow(*window);
    if (windows.isEmpty())
        return;

    // Those that only other render textures show are added meanwhile. They are cleared, but their cameras see nothing.
    for (uint32_t index = renderTextures.count(); index-- > 0;)
        collectCanvas(*renderTextures[index]);
    collectVolume(screenSurface, *screenTriangleSurface());
}

void DrawingState::collectWindow(Window& window) {
    auto* record = scope.create<RenderWindow>(window, *this);
    record->windowHandle = window.getHandle().get();
    // The record holds a bare pointer, so the handle itself is stored until `clear`.
    windowHandles.add(window.getHandle());
    windows.add(record);
    collectCanvas(*record);
}

void DrawingState::collectCanvas(RenderCanvas& canvas) {
    for (const RenderViewport* viewport : canvas.viewports)
        for (RenderCamera* camera : viewport->cameras)
            collectCamera(*camera);
    picking.collectPickingRays(canvas, *this);
}

// The order matters for the debug drawing: `beginFrame` must come before the collection, which
// adds objects, and `submit` after the shadows, which add their volumes.
void DrawingState::collectCamera(RenderCamera& record) {
    const Camera& camera = *record.camera;
    Collector& collector = record.collector;
    collector.debugInfo = camera.debugInfoRef.get();
    if (collector.debugInfo)
        collector.debugInfo->beginFrame();
    collector.collect(camera.getBoundingShape(), camera.get_scene(), COLLECT_ALL);

    if (Material* lookUp = camera.getLUTMaterial())
        collectLookUp(record, *lookUp);
    for (RenderLight* light : collector.lists.directionalLights)
        collectCascades(*light, camera);
    for (RenderLight* light : collector.lists.lights) {
        // Surface 0 exists, because `Collector::accept` turns away lights whose model has none.
        collectVolume(light->volume, *light->object->get_model()->getSurface(0));
        if (light->type == LT_SPOT)
            collectSpotShadow(*light, camera);
    }
    for (RenderTexture* texture : collector.renderTextures)
        addRenderTexture(*texture);
    if (collector.debugInfo)
        collector.debugInfo->submit(collector.lists.emissive, *this);
}

// Fills the record at once if the material and the screen triangle are both ready. Otherwise a
// temporary surface joins the two, so that `prepare` can treat them like any other pending
// surface, with the shaders of `LUTMat` if the material has none.
void DrawingState::collectLookUp(RenderCamera& record, Material& lookUp) {
    record.screen = scope.create<RenderSurface>();
    if (lookUp.isReady() && record.screen->setGeometry(*screenTriangleSurface())) {
        record.screen->material = RenderMaterial(lookUp, scope);
        return;
    }
    Surface& surface = keep(makeShared<Surface>());
    surface.setMesh(screenTriangleSurface()->mesh);
    surface.setMaterial(&lookUp);
    addPending(*record.screen, surface, RendererSettings::LUTMat);
}

// The record depends on the viewer, so each camera gets its own, even for the same light and map.
void DrawingState::collectCascades(RenderLight& record, const Camera& viewer) {
    CascadedShadowMap* map = static_cast<const DirectionalLight*>(record.object)->getShadowMap();
    if (!map)
        return;
    record.shadow = scope.create<RenderCascadedShadowMap>(*map, record.transform.get_quaternion(), viewer, *this);
    if (!record.shadow->gpuObject)
        pendingCascades.add({record.shadow, map});
}

void DrawingState::collectSpotShadow(RenderLight& record, const Camera& viewer) {
    SpotShadowMap* map = static_cast<const SpotLight*>(record.object)->getShadowMap();
    if (!map)
        return;
    // Comes before the lookup of the shared record, so that each camera with debug drawing shows
    // the volume, and not only the first to meet the map.
    if (const Shape* volume = map->camera->getBoundingShape(); volume && viewer.debugInfoRef)
        viewer.debugInfoRef->addVolume(*volume);

    // A reference to the map's entry, which is null at first; assigning to it stores the new
    // record for the cameras that follow.
    RenderSpotShadowMap*& shared = spotShadowMaps[map];
    if (!shared)
        shared = scope.create<RenderSpotShadowMap>(*map, viewer, *this);
    record.shadow = shared;
}

// If the geometry can't be set yet, `prepare` uploads the volume and tries again.
void DrawingState::collectVolume(RenderSurface& record, Surface& volume) {
    if (!record.setGeometry(volume))
        pendingVolumes.add({&record, &volume});
}

void DrawingState::addRenderTexture(RenderTexture& texture) {
    const auto isOfTexture = [&](const RenderRenderTexture* record) { return record->renderTexture == &texture; };
    if (std::none_of(renderTextures.begin(), renderTextures.end(), isOfTexture))
        renderTextures.add(scope.create<RenderRenderTexture>(texture, *this));
}

// Stores addresses only: record and surface must both stay alive until `prepare` has run. Surfaces
// that no model owns have to go through `keep` first.
void DrawingState::addPending(RenderSurface& record, Surface& surface, std::optional<Slot> fallback) {
    pendingSurfaces.add({&record, &surface, fallback});
}

Surface& DrawingState::keep(SharedPtr<Surface> surface) {
    return *keptSurfaces.emplace(std::move(surface));
}

// Render textures and spot shadow maps have no pending list; a missing GPU pointer in their
// records shows that they still need `prepare`.
bool DrawingState::hasPendingRecords() const {
    const auto lacksTargets = [](const RenderCanvas* texture) { return !texture->gpuCanvas; };
    const auto lacksMap = [](const auto& entry) { return !entry.second->gpuObject; };
    return !pendingSurfaces.isEmpty() || !pendingVolumes.isEmpty() || !pendingCascades.isEmpty() ||
           std::any_of(renderTextures.begin(), renderTextures.end(), lacksTargets) ||
           std::any_of(spotShadowMaps.begin(), spotShadowMaps.end(), lacksMap);
}

// Each record is completed right after its resource has been uploaded, because it takes over what
// the upload creates. The pending lists are left as they are, and only `clear` empties them.
void DrawingState::prepare(const DefaultMaterials& defaults, Cache& cache, CallQueue* releaseQueue) {
    for (RenderRenderTexture* record : renderTextures) {
        cache.prepareRenderTexture(*record->renderTexture, releaseQueue);
        record->gpuCanvas = record->renderTexture->gpuHandle.get();
    }
    for (const auto& [map, record] : spotShadowMaps) {
        cache.prepareShadowMap(*map, releaseQueue);
        record->gpuObject = map->gpuHandle.get();
    }
    for (const auto& [record, map] : pendingCascades) {
        cache.prepareCascadedShadowMap(*map, releaseQueue);
        record->gpuObject = map->gpuHandle.get();
    }
    for (const auto& [record, volume] : pendingVolumes) {
        cache.prepareSurface(*volume, releaseQueue);
        record->setGeometry(*volume);
    }
    for (const auto& [record, surface, fallback] : pendingSurfaces) {
        // Without a default material the surface isn't uploaded and its record stays unset; the
        // others go on.
        if (!defaults.assignDefaultMaterial(*surface, fallback))
            continue;
        cache.prepareSurface(*surface, releaseQueue);
        record->set(*surface, scope);
    }
}

// The lists go first, since they point to records that `scope.reset` gives up.
void DrawingState::clear() {
    windows.clear();
    renderTextures.clear();
    spotShadowMaps.clear();
    pendingSurfaces.clear();
    keptSurfaces.clear();
    pendingVolumes.clear();
    pendingCascades.clear();
    windowHandles.clear();
    scope.reset();

    // Last, because the end of a picked object may run script code.
    picking.clear();
}

} // namespace Zorvik

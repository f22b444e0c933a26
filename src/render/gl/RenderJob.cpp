/*
 * Draws the shadow maps, render textures and windows of one collected frame through the device.
 * `run` makes each window current in turn, does the shared offscreen work once, then draws and
 * presents the window's canvas. Within a canvas the picking IDs are drawn first, then the cameras,
 * and the IDs are read back last. Targets, camera and blending set by one call govern the draws
 * after it, so the order of the steps matters throughout.
 */
#include "render/gl/RenderJob.h"

#include "core/Log.h"
#include "render/gl/GL4Device.h"
#include "render/gl/GLWindow.h"
#include "render/gl/OpenGL.h"

namespace Zorvik {

namespace {

using enum RendererSettings::Slot;

// Depth is the object's position projected on the viewer's forward axis. The viewer's own position
// is left out, since it would shift every depth by the same amount. Passing `b` before `a`
// reverses the functor's order.
void sortBackToFront(RenderList& list, const Transform& viewer) {
    const Vector3 forward = viewer.getMatrix().column(1).xyz();
    list.sort([&](const RenderPair& a, const RenderPair& b) {
        return DefaultSortFunctor<float>{}(forward.dot(b.first->transform.get_position()),
                                           forward.dot(a.first->transform.get_position()));
    });
}

} // namespace

// A material that is missing or not ready leaves its slot as it was built, which later shows as an
// absent `gpuShaderSet`.
RenderJob::RenderJob(GL4Device& device, DrawingState& state, const DefaultMaterials& defaults)
    : device(device), state(state) {
    for (size_t slot = 0; slot < materials.size(); ++slot)
        if (const Material* material = defaults.get(static_cast<Slot>(slot)); material && material->isReady())
            materials[slot] = RenderMaterial(*material, state.scope);
}

void RenderJob::run() {
    bool isFirst = true;
    for (const RenderWindow* window : state.windows) {
        // Held until the end of the pass through the loop, so the window can't close before it has
        // been presented.
        const GLWindow::Current current(*static_cast<GLWindow*>(window->windowHandle));
        if (!current)
            continue;
        // Making the window current has just run its queued calls, which may have changed what is
        // bound.
        device.forgetBindings();
        // The flag falls only once a window has been made current. If the first of two is closed,
        // the second does the offscreen work.
        if (std::exchange(isFirst, false))
            renderOffscreen();
        renderCanvas(*window);
        device.present(*window);

        // Only now is nothing left to draw with the resources that have died since the frame was collected.
        if (window == state.windows.last())
            device.getCallQueue().runAll();
        checkGLError();
    }
}

// Spot shadow maps are drawn once and shared by all the cameras of the frame, so they come before
// the render textures, whose cameras may need them. Directional ones are drawn for each camera in
// `renderCamera`.
void RenderJob::renderOffscreen() {
    for (const auto& [source, map] : state.spotShadowMaps)
        renderShadowMap(*map);
    for (const RenderCanvas* texture : state.renderTextures)
        renderCanvas(*texture);
}

// Surfaces in the translucent and additive lists aren't drawn here, so they cast no shadow.
void RenderJob::renderShadowMap(const RenderShadowMap& map) {
    for (uint32_t layer = 0; layer < map.cameras.count(); ++layer) {
        const RenderCamera& camera = *map.cameras[layer];
        GL4Device::beginShadowMap(map, layer);
        device.setCamera(camera);
        drawList(camera.collector.lists.opaque);
        drawList(camera.collector.lists.transparent);
        drawList(camera.collector.lists.emissive);
    }
    GL4Device::endShadowMap();
    checkGLError();
}

void RenderJob::renderCanvas(const RenderCanvas& canvas) {
    if (canvas.requestCount > 0)
        renderPicking(canvas);
    for (const RenderViewport* viewport : canvas.viewports)
        for (RenderCamera* camera : viewport->cameras)
            renderCamera(canvas, *viewport, *camera);
    // The IDs were drawn before the cameras, so no camera pass may draw over the target that holds
    // them.
    readPickingIds(canvas);
}

void RenderJob::renderCamera(const RenderCanvas& canvas, const RenderViewport& viewport, RenderCamera& camera) {
    const RenderLists& lists = camera.collector.lists;
    // A shadow pass sets a target and camera of its own, so it has to be over before those of the
    // canvas are set below.
    for (const RenderLight* light : lists.directionalLights)
        if (light->shadow)
            renderShadowMap(*light->shadow);

    GL4Device::bindGBuffer(canvas);
    GL4Device::setViewport(viewport.rect);
    device.setCamera(camera);
    drawList(lists.opaque);
    drawList(lists.transparent);

    // A graded camera is lit into an intermediate target, which the overlay then reads while it
    // draws into the composition. Without a screen mesh the camera draws into the composition
    // directly.
    const bool isGraded = camera.screen && camera.screen->gpuMesh;
    if (isGraded)
        GL4Device::bindLUTSource(canvas);
    else
        GL4Device::bindComposition(canvas);
    // Clears whichever target was just bound, and only for the viewport's first camera, so the
    // later ones don't wipe its picture.
    if (viewport.clearEnabled && &camera == viewport.cameras[0])
        GL4Device::clear(viewport.clearColor);
    // Comes after another target is bound, because GL leaves it undefined to read a texture that
    // is being drawn into.
    device.bindGBufferTextures(canvas);
    renderLights(lists);
    renderUnlit(camera);

    if (isGraded) {
        GL4Device::bindComposition(canvas);
        device.bindLUTSourceTextures(canvas);
        device.drawOverlay(*camera.screen);
    }
    checkGLError();
}

void RenderJob::renderLights(const RenderLists& lists) {
    // The first light replaces what the target held, and the others add to it.
    const std::span<RenderLight* const> suns = lists.directionalLights;
    // Without a sun, a full-screen pass still has to replace the old contents, so it is drawn with
    // no light.
    if (suns.empty())
        device.drawFullScreenLight(state.screenSurface, materials[BaseLightMat], nullptr);
    else
        renderFullScreenLight(*suns.front(), EnvironmentLightMat, EnvironmentShadowMat);

    GL4Device::beginStencilLighting();
    // Starts at 1 because the first sun is already drawn. Of three suns, 1 and 2 are added here;
    // with none or one the loop does nothing.
    for (size_t i = 1; i < suns.size(); ++i)
        renderFullScreenLight(*suns[i], DefaultDirectionalLightMat, DefaultDirectionalShadowMat);
    for (const RenderLight* light : lists.lights) {
        // Matters only for spot lights: any other type gets the point light material, with or
        // without a shadow.
        const Slot spot = light->shadow ? DefaultSpotLightShadowMat : DefaultSpotLightMat;
        device.drawLightVolume(*light, lightMaterial(light->type == LT_SPOT ? spot : DefaultPointLightMat));
    }
    GL4Device::endStencilLighting();
}

void RenderJob::renderFullScreenLight(const RenderLight& light, Slot plain, Slot shadowed) {
    device.drawFullScreenLight(state.screenSurface, lightMaterial(light.shadow ? shadowed : plain), &light);
}

// An empty slot is reported but still returned, so the caller goes on with a material that has no
// shader set.
const RenderMaterial& RenderJob::lightMaterial(Slot slot) const {
    if (!materials[slot].gpuShaderSet)
        DefaultMaterials::reportMissingMaterial();
    return materials[slot];
}

void RenderJob::renderUnlit(RenderCamera& camera) {
    RenderLists& lists = camera.collector.lists;
    drawList(lists.emissive);

    if (!lists.emissiveTranslucent.isEmpty()) {
        // Sorts the camera's list in place, which is why the camera isn't const here. The order
        // depends on the viewer, so each camera needs its own.
        sortBackToFront(lists.emissiveTranslucent, camera.transform);
        GL4Device::beginTransparent();
        drawList(lists.emissiveTranslucent);
        GL4Device::endTransparent();
    }
    if (!lists.additive.isEmpty()) {
        GL4Device::beginLighting();
        drawList(lists.additive);
        GL4Device::endLighting();
    }
}

void RenderJob::renderPicking(const RenderCanvas& canvas) {
    if (!materials[PickingMat].gpuShaderSet)
        logWarning("You're trying to do picking, but you didn't specify a picking material to the renderer! "
                   "Please use setPickingMat on your renderer first, or specify it in the config file.");

    GL4Device::beginPicking(canvas);
    for (const RenderViewport* viewport : canvas.viewports) {
        for (const RenderCamera* camera : viewport->cameras) {
            if (!camera->pickCollector)
                continue;
            GL4Device::setViewport(viewport->rect);
            device.setCamera(*camera);
            renderPickingList(camera->pickCollector->lists.opaque);
            renderPickingList(camera->pickCollector->lists.transparent);
            renderPickingList(camera->pickCollector->lists.emissive);
        }
    }
    checkGLError();
}

void RenderJob::renderPickingList(const RenderList& list) {
    for (const auto& [object, surface] : list) {
        // With the surface's own texture, so that a cut-out keeps its holes.
        const RenderMaterial& own = surface->material;
        // A copy, so that the surface's textures and sidedness don't stay behind in the shared
        // slot.
        RenderMaterial material = materials[own.textures.empty() ? PickingMat : PickingTexturedMat];
        material.textures = own.textures;
        material.dualSided = own.dualSided;
        // Set before the draw, which writes this ID for the surface's pixels.
        device.setObjectID(object->pickingId);
        device.drawSurface(*object, *surface, material);
    }
}

void RenderJob::readPickingIds(const RenderCanvas& canvas) {
    for (FramePicking::Entry& entry : state.picking.entriesOf(canvas)) {
        const auto [id, distance] = GL4Device::readPickingPixel(canvas, entry.x, entry.y);
        state.picking.answer(entry, id, distance);
    }
}

void RenderJob::drawList(const RenderList& list) {
    for (const auto& [object, surface] : list)
        device.drawSurface(*object, *surface, surface->material);
}

} // namespace Zorvik

/*
 * Collects frames on the calling thread and draws them in a pool job, with two drawing states that
 * swap roles in each call of `render`. A frame is collected while the one before may still be
 * drawn; only then does `render` wait for that job, prepare new resources and submit its own.
 */
#include "render/gl/DeferredLightingDevice.h"

#include "core/jobs/ThreadPool.h"
#include "render/gl/GLWindow.h"
#include "render/gl/RenderJob.h"
#include "runtime/Window.h"

namespace Zorvik {

template <class Device>
DeferredLightingDevice<Device>::DeferredLightingDevice(const RendererSettings& settings)
    : device([this] { prepareDefaultMaterials(); }), defaultMaterials(settings), frameTasks(ThreadPool::global()) {}

template <class Device>
DeferredLightingDevice<Device>::~DeferredLightingDevice() {
    // The job uses the device, the default materials and a drawing state, all members of this
    // object, so it must end before they are destroyed.
    waitForFrame();
}

template <class Device>
void DeferredLightingDevice<Device>::render() {
    windows.removeIf([](const WeakPtr<Window>& window) { return window.expired(); });
    DrawingState& collected = states[current];
    collected.collect(windows);

    waitForFrame();
    // If no window can give a context for pending records, the frame isn't drawn, but the states
    // still swap.
    if (!collected.windows.isEmpty() && prepare(collected)) {
        device.setBaseLightLevel(baseLightLevel);
        // The job lives in the scope of the state that it draws, so that state may be cleared only
        // after a wait.
        auto* job = collected.scope.create<RenderJob>(device, collected, defaultMaterials);
        frameTasks.getPool().submit(&frameTasks, Job::calling([job] { job->run(); }));
    }

    // If state 0 was collected now, state 1 is the one whose job the wait above has ended. It can
    // thus answer its picking requests and be emptied for the next call.
    current = 1 - current;
    DrawingState& drawn = states[current];
    drawn.picking.deliverPicking();
    drawn.clear();
}

// Preparing changes resources that scripts use, so it is done here and not in the job.
template <class Device>
bool DeferredLightingDevice<Device>::prepare(DrawingState& state) {
    // With nothing to prepare, no context is needed on this thread.
    if (!state.hasPendingRecords())
        return true;
    return withContext([&] {
        prepareDefaultMaterials(); // They are gone after `releaseCache`, and so is the screen triangle.
        state.prepare(defaultMaterials, device.getCache(), &device.getCallQueue());
    });
}

template <class Device>
void DeferredLightingDevice<Device>::prepareDefaultMaterials() {
    defaultMaterials.prepare(device.getCache(), &device.getCallQueue());
}

template <class Device>
template <class Work>
bool DeferredLightingDevice<Device>::withContext(Work work) {
    for (const WeakPtr<Window>& entry : windows) {
        const Window* window = entry.get();
        if (!window)
            continue;
        if (const GLWindow::Current context(static_cast<GLWindow&>(*window->getHandle())); context) {
            work();
            return true;
        }
    }
    return false;
}

template <class Device>
void DeferredLightingDevice<Device>::releaseCache() {
    // The running job may still draw with the objects that are about to be released.
    waitForFrame();
    const auto releaseAll = [this] { device.getCache().releaseAll(); };
    // Without a window the objects can't be deleted, and are left to go with the context.
    if (!withContext(releaseAll))
        releaseAll();
}

template <class Device>
void DeferredLightingDevice<Device>::waitForFrame() {
    frameTasks.getPool().wait(frameTasks);
}

template <class Device>
void DeferredLightingDevice<Device>::finish() {
    waitForFrame();
    for (DrawingState& state : states)
        state.clear();
}

template <class Device>
SharedPtr<Window> DeferredLightingDevice<Device>::createWindow(uint32_t width, uint32_t height, bool fullscreen) {
    auto window = makeShared<Window>(width, height, fullscreen);
    device.createWindow(*window, *this);
    windows.add(window);
    return window;
}

// The member templates are defined in this file and the header declares the instantiation
// `extern`, so a further device type needs a line here too.
template class DeferredLightingDevice<GL4Device>;

} // namespace Zorvik

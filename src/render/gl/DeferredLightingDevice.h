#pragma once

#include "core/jobs/TaskGroup.h"
#include "render/DrawingState.h"
#include "render/Renderer.h"
#include "render/gl/GL4Device.h"

namespace Zorvik {

/// The deferred renderer. It has two drawing states: a job of the pool draws one while the script thread computes the
/// next frame and collects it into the other.
template <class Device>
class DeferredLightingDevice final : public Renderer {
public:
    static constexpr float DEFAULT_BASE_LIGHT_LEVEL = 0.12f;

    /// Loads the default materials. Nothing reaches the GPU until a window opens.
    explicit DeferredLightingDevice(const RendererSettings& settings = EngineSettings::global().renderer);
    ~DeferredLightingDevice() override;

    void render() override;
    void releaseCache() override;
    void waitForFrame() override;
    void finish() override;
    [[nodiscard]] SharedPtr<Window> createWindow(uint32_t width, uint32_t height, bool fullscreen) override;
    void setBaseLightLevel(float level) override { baseLightLevel = level; }

private:
    void prepareDefaultMaterials();
    [[nodiscard]] bool prepare(DrawingState& state);

    /// Calls `work` with the context current. False if no window can give it one. No frame may be drawn meanwhile.
    template <class Work>
    bool withContext(Work work);

    Device device;
    Array<WeakPtr<Window>> windows; ///< In the order of creation.
    DefaultMaterials defaultMaterials;
    float baseLightLevel = DEFAULT_BASE_LIGHT_LEVEL;

    TaskGroup frameTasks;
    DrawingState states[2];
    uint32_t current = 0; ///< The state that is collected next.
};

extern template class DeferredLightingDevice<GL4Device>;
using OpenGL4Renderer = DeferredLightingDevice<GL4Device>;

} // namespace Zorvik

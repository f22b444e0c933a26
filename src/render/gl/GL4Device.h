#pragma once

#include "render/RenderCanvas.h"
#include "render/gl/GL4Context.h"
#include "render/gl/GLCache.h"
#include "render/gl/GLShader.h"
#include "runtime/CallQueue.h"

namespace Zorvik {

class GLMesh;
class GLRenderTarget;
class GLTexture;
class Renderer;
class Window;

/// Turns records into OpenGL calls. But for `createWindow`, it is used only where its context is current.
///
/// Between passes, back faces are culled, depth is tested with `GL_LEQUAL` and written, and nothing blends.
class GL4Device {
public:
    struct PickedPixel {
        uint32_t id;
        float distance;
    };

    /// `onContextReady` runs when the first window opens, with the new context current.
    explicit GL4Device(boost::function<void()> onContextReady);

    /// Gives `window` its handle, which keeps `renderer`, the owner of this device, alive.
    void createWindow(Window& window, Renderer& renderer);

    [[nodiscard]] GLCache& getCache() { return cache; }

    /// Takes the releases of GPU objects, from any thread. Drain it only when no collected frame is left to draw.
    [[nodiscard]] CallQueue& getCallQueue() { return callQueue; }

    /// To be called when a window has been made current for drawing: others have used the context since.
    void forgetBindings();

    /// Shows the finished picture in the window.
    void present(const RenderWindow& window);

    /// Also limits clearing to `rect`.
    static void setViewport(const PixelRect& rect);
    static void clear(const Color& color);

    // For drawing into.
    static void bindGBuffer(const RenderCanvas& canvas);
    static void bindComposition(const RenderCanvas& canvas);
    static void bindLUTSource(const RenderCanvas& canvas);

    /// To the texture units 0 to 2.
    void bindGBufferTextures(const RenderCanvas& canvas);
    /// To unit 1, which leaves 0 to the look-up table.
    void bindLUTSourceTextures(const RenderCanvas& canvas);

    static void beginShadowMap(const RenderShadowMap& map, uint32_t layer);
    static void endShadowMap();

    /// What is drawn in between is added to the picture, and leaves the depth alone.
    static void beginLighting();
    static void endLighting();

    /// The same for lights, which may be drawn as volumes.
    static void beginStencilLighting();
    static void endStencilLighting();

    static void beginTransparent();
    static void endTransparent();

    static void beginPicking(const RenderCanvas& canvas);
    [[nodiscard]] static PickedPixel readPickingPixel(const RenderCanvas& canvas, uint32_t x, uint32_t y);

    /// Clears the depth buffer. The record must last for as long as it is drawn with.
    void setCamera(const RenderCamera& newCamera);

    void setBaseLightLevel(float level) { uniformValues[zBaseLightLevel].set(level); }
    void setObjectID(uint32_t id) { uniformValues[zObjectID].set(id); }

    /// Draws nothing if the surface has no mesh, or the material no working program.
    void drawSurface(const RenderObject& object, const RenderSurface& surface, const RenderMaterial& material);

    /// Lights every pixel that shows a surface. Without `light`, the uniforms of the last one remain.
    void drawFullScreenLight(const RenderSurface& screen, const RenderMaterial& material, const RenderLight* light);

    /// Lights the pixels whose surface lies in the volume of a point or spot light.
    void drawLightVolume(const RenderLight& light, const RenderMaterial& material);

    /// Covers the viewport, whatever the depth.
    void drawOverlay(const RenderSurface& screen);

private:
    static constexpr uint32_t TEXTURE_UNIT_COUNT = 6;

    /// What the context is known to have bound, so that it isn't bound again.
    struct Bindings {
        const GLShaderSet* program = nullptr;
        const GLMesh* mesh = nullptr;
        const Matrix4x4* uniformBlock = nullptr;
        std::array<const GLTexture*, TEXTURE_UNIT_COUNT> textures{};
    };

    void onContextCreated();
    void bindTextures(const GLRenderTarget& target, uint32_t firstUnit);
    void bindTexture(const GLTexture& texture, uint32_t unit);
    void uploadMatrices(std::span<const Matrix4x4> matrices);
    void setLight(const RenderLight& light);
    void setShadow(const RenderShadowMap& map);

    /// Gets ready to draw. False if that can't be done.
    [[nodiscard]] bool apply(const RenderSurface& surface, const RenderMaterial& material,
                             std::span<const Matrix4x4> palette = {});
    void applyMaterial(const RenderMaterial& material, GLShaderSet& program);

    // The context comes first, so that it goes last and takes with it whatever couldn't be deleted before.
    GL4Context context;
    CallQueue callQueue;
    GLCache cache;
    boost::function<void()> onContextReady;

    UniformValues uniformValues;
    Bindings bound;
    const RenderCamera* camera = nullptr;
    std::array<Matrix4x4, 2> viewAndProjection;
    void* frameFence = nullptr;
};

} // namespace Zorvik

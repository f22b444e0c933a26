#pragma once

#include "render/Canvas.h"
#include "render/Material.h"

namespace Zorvik {

class RenderTexture;

/// Shows what a render texture drew. It doesn't keep the render texture alive.
class RenderedMaterial : public Material {
public:
    explicit RenderedMaterial(RenderTexture* owner);

    [[nodiscard]] SharedPtr<Material> clone() const override;
    [[nodiscard]] const RenderedMaterial* asRendered() const override { return this; }

    /// Null once the render texture is gone.
    [[nodiscard]] RenderTexture* getRenderTexture() const;

private:
    WeakPtr<RenderTexture> renderTexture;
};

/// An off-screen canvas. It is drawn in each frame in which a surface with its material is.
class RenderTexture : public Canvas {
public:
    RenderTexture(uint32_t width, uint32_t height);

    [[nodiscard]] Material* get_material() const { return material.get(); }
    [[nodiscard]] Texture& getTexture() const { return *texture; }

private:
    SharedPtr<Texture> texture;
    SharedPtr<RenderedMaterial> material;
};

} // namespace Zorvik

/*
 * Ties an off-screen canvas to a flat texture and to the material that shows it; the canvas owns
 * both, and the material points back weakly, so they form no cycle.
 */
#include "render/RenderTexture.h"

namespace Zorvik {

RenderedMaterial::RenderedMaterial(RenderTexture* owner) : Material(MT_RENDERED), renderTexture(owner) {}

SharedPtr<Material> RenderedMaterial::clone() const {
    return makeShared<RenderedMaterial>(*this);
}

RenderTexture* RenderedMaterial::getRenderTexture() const {
    return renderTexture.get();
}

RenderTexture::RenderTexture(uint32_t width, uint32_t height)
    : Canvas(width, height), texture(makeShared<Texture>()), material(makeShared<RenderedMaterial>(this)) {
    texture->kind = TextureKind::Flat;
    material->addTexture({Transform::IDENTITY, texture});
}

} // namespace Zorvik

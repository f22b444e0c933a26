/*
 * Gives each layer of a shadow map its own render target and depth texture, sized by the source. A
 * cascaded map differs only in asking for `cascadeCount` layers.
 */
#include "render/gl/GLShadowMap.h"

#include "render/ShadowMap.h"
#include "render/gl/OpenGL.h"

namespace Zorvik {

GLShadowMap::GLShadowMap(const ShadowMap& source, uint32_t layerCount) {
    for (uint32_t i = 0; i < layerCount; ++i) {
        GLRenderTarget& layer = *layers.emplace(makeShared<GLRenderTarget>());
        layer.attachTexture(
            makeShared<GLTexture>(source.width, source.height, GL_DEPTH_COMPONENT, GL_DEPTH_COMPONENT, GL_FLOAT),
            GL_DEPTH_ATTACHMENT);
        layer.complete();
    }
}

GLCascadedShadowMap::GLCascadedShadowMap(const CascadedShadowMap& source) : GLShadowMap(source, source.cascadeCount) {}

} // namespace Zorvik

/*
 * Creates the OpenGL objects behind meshes, materials, textures and shadow maps when they are
 * first needed. Each resource carries a handle, and one that is already live is left alone, so
 * preparing something again costs little. Surfaces lead to materials, and materials to shaders and
 * textures. New objects are made on the spot, which needs a current context.
 */
#include "render/gl/GLCache.h"

#include "render/RenderTexture.h"
#include "render/ShadowMap.h"
#include "render/Surface.h"
#include "render/gl/GLCanvas.h"
#include "render/gl/GLMesh.h"
#include "render/gl/GLShader.h"
#include "render/gl/GLShadowMap.h"
#include "render/gl/OpenGL.h"

namespace Zorvik {

namespace {

GLenum glTypeOf(ShaderKind kind) {
    switch (kind) {
    case ShaderKind::Vertex: return GL_VERTEX_SHADER;
    case ShaderKind::Geometry: return GL_GEOMETRY_SHADER;
    case ShaderKind::Fragment: return GL_FRAGMENT_SHADER;
    }
    // Reached for any other kind. `prepareShaderSet` skips such shaders.
    return GL_NONE;
}

} // namespace

// The arguments go to T's constructor, which runs only if the handle has no live object.
template <class T, class... Args>
void GLCache::prepare(GPUHandle& handle, CallQueue* releaseQueue, Args&&... args) {
    if (handle.isLive())
        return;
    add(new T(std::forward<Args>(args)...), handle, releaseQueue);
    checkGLError();
}

void GLCache::prepareSurface(Surface& surface, CallQueue* releaseQueue) {
    if (surface.material)
        prepareMaterial(*surface.material, releaseQueue);
    if (surface.mesh)
        prepare<GLMesh>(surface.mesh->gpuHandle, releaseQueue, *surface.mesh);
}

// The render texture must come before the loop: it fills the handle of its own texture, which the
// loop then finds live and passes over.
void GLCache::prepareMaterial(Material& material, CallQueue* releaseQueue) {
    if (material.shaderSet && !material.shaderSet->isReady())
        prepareShaderSet(*material.shaderSet, releaseQueue);

    // A shadow or a picking ray may meet the material before a camera does, and its texture has no image to upload.
    if (const RenderedMaterial* rendered = material.asRendered(); rendered && rendered->getRenderTexture())
        prepareRenderTexture(*rendered->getRenderTexture(), releaseQueue);

    for (const TextureInfo& info : material.textures)
        if (info.texture)
            prepare<GLTexture>(info.texture->gpuHandle, releaseQueue, *info.texture);
}

// The shaders get their objects first, so that they exist when the set's own object is built from
// the set.
void GLCache::prepareShaderSet(ShaderSet& set, CallQueue* releaseQueue) {
    for (const SharedPtr<Shader>& shader : set.shaders)
        if (const GLenum type = glTypeOf(shader->kind); type != GL_NONE)
            prepare<GLShader>(shader->gpuHandle, releaseQueue, *shader, type);
    prepare<GLShaderSet>(set.gpuHandle, releaseQueue, set);
}

void GLCache::prepareShadowMap(ShadowMap& map, CallQueue* releaseQueue) {
    prepare<GLShadowMap>(map.gpuHandle, releaseQueue, map);
}

void GLCache::prepareCascadedShadowMap(CascadedShadowMap& map, CallQueue* releaseQueue) {
    prepare<GLCascadedShadowMap>(map.gpuHandle, releaseQueue, map);
}

// Returns early, although `prepare` checks the same, because the picture must be added only once,
// along with the targets that it belongs to.
void GLCache::prepareRenderTexture(RenderTexture& texture, CallQueue* releaseQueue) {
    if (texture.gpuHandle.isLive())
        return;
    prepare<GLRenderTexture>(texture.gpuHandle, releaseQueue, texture.width, texture.height);

    // The last picture outlives the canvas for as long as a material can show it.
    add(&texture.gpuHandle.get<GLRenderTexture>()->getPicture(), texture.getTexture().gpuHandle, releaseQueue);
}

} // namespace Zorvik

/*
 * Copies objects, materials, surfaces and lights into the records that a frame is drawn from.
 * Arrays of varying length, such as bone palettes and texture lists, go into the scratch scope,
 * and the records hold spans over them. Resources are reduced to pointers to their GPU objects.
 */
#include "render/RenderRecords.h"

#include "animation/Skeleton.h"
#include "render/Model.h"

#include <algorithm>

namespace Zorvik {

namespace {

constexpr Matrix4x4 BIND_POSE[RenderObject::MAX_BONES];

// The skeleton's matrices are copied, so animating it later leaves the record alone. Without a
// skeleton, a model with bind poses gets the whole static palette, whatever its bone count, and
// anything else gets an empty span.
std::span<const Matrix4x4> paletteOf(const Object& object, ScratchScope& scope) {
    if (const Skeleton* skeleton = object.peekSkeleton()) {
        const std::span<Matrix4x4> copy = scope.createArray<Matrix4x4>(skeleton->getBoneMatrices().size());
        std::copy_n(skeleton->getBoneMatrices().begin(), copy.size(), copy.begin());
        return copy;
    }
    // An object gets its skeleton only when somebody asks for it, but its meshes are skinned from the start.
    const Model* model = object.get_model();
    return model && !model->bindPoses.isEmpty() ? BIND_POSE : std::span<const Matrix4x4>();
}

} // namespace

RenderObject::RenderObject(Object& source, ScratchScope& scope)
    : transform(source.get_xForm()), boneMatrices(paletteOf(source, scope)), object(&source) {
    // The matrix is built here, where many threads share the work, rather than by the one that draws.
    (void)transform.getMatrix();
}

RenderMaterial::RenderMaterial(const Material& source, ScratchScope& scope)
    : gpuShaderSet(source.shaderSet ? source.shaderSet->gpuHandle.get() : nullptr), color(source.color),
      specularIntensity(source.specularIntensity), specularPower(source.specularPower),
      dualSided(source.get_dualSided()) {
    if (source.textures.isEmpty())
        return;
    // There is room for every texture, but the span covers only the filled front. If one of three
    // textures is missing and the others have bind class 0, room is made for three and the span
    // holds two.
    const std::span<GPUObject*> room = scope.createArray<GPUObject*>(source.textures.count());
    size_t count = 0;
    for (const TextureInfo& info : source.textures)
        if (info.texture && info.texture->bindClass == 0)
            room[count++] = info.texture->gpuHandle.get();
    textures = room.first(count);
}

// The source must have a material, as it is dereferenced untested. All fields are overwritten, so
// a reused record keeps nothing of its last surface.
void RenderSurface::set(const Surface& source, ScratchScope& scope) {
    setGeometry(source);
    material = RenderMaterial(*source.material, scope);
}

bool RenderSurface::setGeometry(const Surface& source) {
    gpuMesh = source.mesh ? source.mesh->gpuHandle.get() : nullptr;
    primitiveType = source.primitiveType;
    firstIndex = source.firstIndex;
    indexCount = source.indexCount;
    firstVertex = source.firstVertex;
    lastVertex = source.lastVertex;
    useSpriteHack = source.useSpriteHack;
    // A surface with no mesh at all counts as done, since there is nothing to wait for. Only a
    // mesh without a GPU object gives false.
    return gpuMesh || !source.mesh;
}

RenderLight::RenderLight(Light& source, ScratchScope& scope)
    : RenderObject(source, scope), type(source.get_type()), color(source.color) {
    // Only a spot light may be cast to SpotLight below; other types keep both angles at 0.
    if (type != LT_SPOT)
        return;
    const auto& spot = static_cast<const SpotLight&>(source);
    angle = spot.get_angle();
    innerAngle = spot.get_innerAngle();
}

RenderLists::RenderLists(ScratchScope& scope)
    : opaque(scope), transparent(scope), translucent(scope), emissive(scope), emissiveTranslucent(scope),
      additive(scope), lights(scope), directionalLights(scope) {}

// Only pointers are added, so both sets of lists then refer to the same records.
void RenderLists::append(const RenderLists& other) {
    opaque.append(other.opaque);
    transparent.append(other.transparent);
    translucent.append(other.translucent);
    emissive.append(other.emissive);
    emissiveTranslucent.append(other.emissiveTranslucent);
    additive.append(other.additive);
    lights.append(other.lights);
    directionalLights.append(other.directionalLights);
}

} // namespace Zorvik

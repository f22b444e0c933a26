#pragma once

#include "core/ScratchHeap.h"
#include "render/Light.h"
#include "render/Surface.h"

#include <span>

// Records are copies of what one frame draws, so that scripts may change the originals meanwhile. They live in the
// frame's scratch memory and are never destroyed. Their GPU objects are safe to point to: a resource that dies has
// its GPU object released only after the frame has been drawn.

namespace Zorvik {

struct RenderShadowMap;

struct RenderObject {
    /// OpenGL refuses a larger palette, with an error.
    static constexpr uint32_t MAX_BONES = 256;

    RenderObject() = default;
    RenderObject(Object& source, ScratchScope& scope);

    Transform transform;
    std::span<const Matrix4x4> boneMatrices;
    Object* object = nullptr; ///< Valid only while the frame is being collected.
    uint32_t pickingId = 0;   ///< What the picking pass draws it as.
};

struct RenderMaterial {
    RenderMaterial() = default;
    /// The material must be on the GPU.
    RenderMaterial(const Material& source, ScratchScope& scope);

    std::span<GPUObject* const> textures; ///< Those that are bound for drawing.
    GPUObject* gpuShaderSet = nullptr;    ///< Without one nothing is drawn.
    Color color;
    float specularIntensity = 0.0f;
    float specularPower = 0.0f;
    bool dualSided = false;
};

struct RenderSurface {
    /// The surface must be ready.
    void set(const Surface& source, ScratchScope& scope);

    /// All but the material. False if the mesh has yet to be uploaded.
    bool setGeometry(const Surface& source);

    GPUObject* gpuMesh = nullptr; ///< Without one nothing is drawn.
    PrimitiveType primitiveType = PrimitiveType::Triangles;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    uint32_t firstVertex = 0;
    uint32_t lastVertex = 0;
    bool useSpriteHack = false;
    RenderMaterial material;
};

struct RenderLight : RenderObject {
    RenderLight(Light& source, ScratchScope& scope);

    RenderSurface volume; ///< Has no material: the lighting pass brings its own.
    zLightType type;
    Color color;
    float angle = 0.0f;
    float innerAngle = 0.0f;
    RenderShadowMap* shadow = nullptr; ///< Null for a light that casts no shadows.
};

using RenderPair = zPair<RenderObject*, RenderSurface*>;
using RenderList = ScratchArray<RenderPair>;

/// What a camera sees, by how it is drawn. The order within a list is not promised.
struct RenderLists {
    explicit RenderLists(ScratchScope& scope);

    void append(const RenderLists& other);

    RenderList opaque;
    RenderList transparent;         ///< Lit, with holes.
    RenderList translucent;         ///< Lit and blended, which no pass can draw.
    RenderList emissive;            ///< Unlit.
    RenderList emissiveTranslucent; ///< Unlit and blended.
    RenderList additive;
    ScratchArray<RenderLight*> lights;            ///< Point and spot lights.
    ScratchArray<RenderLight*> directionalLights; ///< In the scene's order.
};

} // namespace Zorvik

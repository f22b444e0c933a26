#pragma once

#include "core/String.h"
#include "render/Material.h"
#include "render/Mesh.h"

namespace Zorvik {

/// The values are OpenGL's primitive modes.
enum class PrimitiveType : uint32_t { Points = 0, Lines = 1, Triangles = 4 };

/// What one draw call draws: a range of a mesh's indices, with a material.
class Surface : public zRefBase {
public:
    explicit Surface(PrimitiveType primitiveType = PrimitiveType::Triangles);
    Surface(const String& name, PrimitiveType primitiveType);

    /// Shares the mesh but gets a material of its own, so that it can be recoloured alone. It is not a sprite.
    Surface(const Surface& other);
    Surface& operator=(const Surface&) = delete;

    /// Draws the whole of `value` from now on.
    void setMesh(SharedPtr<Mesh> value);
    void setMaterial(SharedPtr<Material> value);

    /// Whether there is a material, and it and the mesh are on the GPU.
    [[nodiscard]] bool isReady() const;

    /// A new mesh of only the vertices that this surface draws, in order of first use and without bone data.
    [[nodiscard]] SharedPtr<Mesh> extractMesh() const;

    /// Replaces the mesh by the extracted one, which can be changed without touching other surfaces.
    void isolateMesh();

    /// Takes in the geometry of `other`, moved by `transform`. False if materials or primitive types differ.
    bool combine(const Surface& other, const Transform& transform);

    // Each primitive has an opaque material of its own. `Mesh` describes the shapes.
    [[nodiscard]] static SharedPtr<Surface> createCapsule(float radius, float length, uint32_t segments);
    /// Of height 1; `halfAngle` is in radians.
    [[nodiscard]] static SharedPtr<Surface> createCone(float halfAngle, uint32_t segments);
    [[nodiscard]] static SharedPtr<Surface> createUnitCone(float radius, float height, uint32_t segments);
    [[nodiscard]] static SharedPtr<Surface> createCube();
    [[nodiscard]] static SharedPtr<Surface> createCylinder(float radius, float length, uint32_t segments);
    [[nodiscard]] static SharedPtr<Surface> createScreenTriangle();
    /// A quad with a mesh of its own.
    [[nodiscard]] static SharedPtr<Surface> createPoster(float width, float height);
    [[nodiscard]] static SharedPtr<Surface> createQuad();
    [[nodiscard]] static SharedPtr<Surface> createSphere(uint32_t segments);

    bool useSpriteHack = false; ///< Draws the surface facing the camera.
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    uint32_t firstVertex = 0; ///< Every index of the range lies from `firstVertex` to `lastVertex`.
    uint32_t lastVertex = 0;
    String name;
    SharedPtr<Mesh> mesh;
    SharedPtr<Material> material;
    PrimitiveType primitiveType;
};

/// The surface that full-screen passes are drawn with.
[[nodiscard]] const SharedPtr<Surface>& screenTriangleSurface();

} // namespace Zorvik

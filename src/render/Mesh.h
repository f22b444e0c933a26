#pragma once

#include "core/Array.h"
#include "core/Resource.h"
#include "core/math/Color.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"
#include "render/GPUObject.h"

namespace Zorvik {

class Transform;

/// Vertices and indices. Each attribute array is either empty or as long as `positions`.
/// A mesh is uploaded once, when it is first drawn: later changes don't reach the screen.
class Mesh : public Resource {
public:
    Mesh();
    explicit Mesh(const String& name);

    /// The copy has no colours, no bone data and no GPU object.
    Mesh(const Mesh& other);

    /// Adds the vertices and indices of `other`, but not its bone data. Where only one of the meshes has an attribute,
    /// the other's vertices get zeros for it, or white for colours.
    Mesh& append(const Mesh& other);

    /// Moves the positions and rotates the normals.
    void transform(const Transform& t);

    // The primitives are triangle lists, counter-clockwise seen from outside.

    /// Covers the clip-space square, once in each winding.
    [[nodiscard]] static SharedPtr<Mesh> createScreenTriangle();

    /// In the X-Z plane, facing -Y.
    [[nodiscard]] static SharedPtr<Mesh> createQuad(float width, float height);

    /// From -0.5 to 0.5. Vertices 0 to 3 are the corners at y = -0.5, and vertex 7 - i lies opposite vertex i.
    [[nodiscard]] static SharedPtr<Mesh> createCube();

    /// The apex is at the origin and the base at y = `height`; there are `complexity` + 1 segments.
    [[nodiscard]] static SharedPtr<Mesh> createCone(float radius, float height, uint32_t complexity);

    /// Centred, along Z, with `complexity` segments.
    [[nodiscard]] static SharedPtr<Mesh> createCylinder(float radius, float length, uint32_t complexity);

    /// Centred, along Z. `length` lies between the centres of the half-spheres, which have `complexity` rings each.
    [[nodiscard]] static SharedPtr<Mesh> createCapsule(float radius, float length, uint32_t complexity);

    /// Of radius 1: an octahedron subdivided `complexity` times. Callers share the mesh and must not change it.
    [[nodiscard]] static SharedPtr<Mesh> createSphere(uint32_t complexity);

    static constexpr uint32_t BONES_PER_VERTEX = 4;

    Array<Vector3> positions;
    Array<Vector3> normals;
    Array<Vector2> texCoords;
    Array<uint32_t> indices;
    Array<Color> colors;
    Array<Vector3> binormals;
    Array<Vector3> tangents;
    Array<Vector4> boneWeights;
    Array<uint32_t> boneIndices; ///< `BONES_PER_VERTEX` entries for each vertex.
    GPUHandle gpuHandle;
};

/// The meshes that all cube and quad surfaces share. They must not be changed.
[[nodiscard]] const SharedPtr<Mesh>& cubeMesh();
[[nodiscard]] const SharedPtr<Mesh>& unitQuadMesh();

} // namespace Zorvik

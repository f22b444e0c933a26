#pragma once

#include "render/GPUObject.h"

#include <array>

namespace Zorvik {

class Mesh;

/// A mesh on the GPU. Shaders find its positions at attribute location 0, then normals, texture coordinates, colours,
/// bone weights and, at 5, bone indices. One that the mesh lacks reads (0, 0, 0, 1).
class GLMesh : public GPUObject {
public:
    explicit GLMesh(const Mesh& source);
    ~GLMesh() override;

    void bindVertexArray() const;

private:
    enum Stream : uint32_t { Positions, Normals, TexCoords, Colors, Weights, BoneIndices, Indices, STREAM_COUNT };

    template <class Values>
    void upload(Stream stream, uint32_t target, const Values& values);
    template <class Values>
    void addAttribute(Stream stream, const Values& values);

    uint32_t vertexArray = 0;
    std::array<uint32_t, STREAM_COUNT> buffers{};
};

} // namespace Zorvik

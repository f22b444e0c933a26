/*
 * Copies a mesh into one buffer per vertex stream plus one for indices, and records the layout in
 * a vertex array. Afterwards, binding that array is all a draw needs.
 */
#include "render/gl/GLMesh.h"

#include "core/Log.h"
#include "render/Mesh.h"
#include "render/gl/OpenGL.h"

namespace Zorvik {

template <class Values>
void GLMesh::upload(Stream stream, uint32_t target, const Values& values) {
    glGenBuffers(1, &buffers[stream]);
    glBindBuffer(target, buffers[stream]);
    glBufferData(target, static_cast<GLsizeiptr>(values.span().size_bytes()), values.data(), GL_STATIC_DRAW);
}

// `stream` is both the buffer's index and the attribute location. An empty stream gets no buffer,
// and its location stays disabled.
template <class Values>
void GLMesh::addAttribute(Stream stream, const Values& values) {
    if (values.isEmpty())
        return;
    upload(stream, GL_ARRAY_BUFFER, values);
    glEnableVertexAttribArray(stream);
    // Bone indices must reach the shader as integers, while the other call delivers floats. There
    // the component count comes from the value's size: 12 bytes / 4 = 3.
    if (stream == BoneIndices)
        glVertexAttribIPointer(stream, Mesh::BONES_PER_VERTEX, GL_INT, 0, nullptr);
    else
        glVertexAttribPointer(stream, sizeof(values[0]) / sizeof(float), GL_FLOAT, GL_FALSE, 0, nullptr);
}

GLMesh::GLMesh(const Mesh& source) {
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    addAttribute(Positions, source.positions);
    addAttribute(Normals, source.normals);
    addAttribute(TexCoords, source.texCoords);
    addAttribute(Colors, source.colors);
    addAttribute(Weights, source.boneWeights);
    addAttribute(BoneIndices, source.boneIndices);

    if (source.indices.isEmpty())
        logError("Mesh has no indices. With the current (or last) setup, that shouldn't happen!");
    upload(Indices, GL_ELEMENT_ARRAY_BUFFER, source.indices);

    // The vertex array remembers its index buffer, so it is unbound while that is still attached.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// OpenGL ignores the zeros that stand for absent streams.
GLMesh::~GLMesh() {
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteBuffers(STREAM_COUNT, buffers.data());
}

void GLMesh::bindVertexArray() const {
    glBindVertexArray(vertexArray);
}

} // namespace Zorvik

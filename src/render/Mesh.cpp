/*
 * Copies, joins and transforms meshes. Joining pads the attribute arrays so that they stay empty
 * or in step with the positions, and shifts the added indices to the new vertices.
 */
#include "render/Mesh.h"

#include "core/math/Transform.h"

namespace Zorvik {

namespace {

/// Scripts can assign to the named colours, so this is not `WHITE`.
constexpr Color NEUTRAL_COLOR(1.0f, 1.0f, 1.0f, 1.0f);

template <class T>
void appendAttribute(Array<T>& values, const Array<T>& more, uint32_t base, uint32_t total, const T& filler = T()) {
    if (values.isEmpty() && more.isEmpty())
        return;
    // Take a base of 4 and a total of 7. Values that only the first mesh has are padded from 4 to
    // 7 at the end; those that only the second has are preceded by 4 fillers, and the last step
    // changes nothing.
    values.resize(base, filler);
    values.append(more);
    values.resize(total, filler);
}

} // namespace

Mesh::Mesh() : Resource(ResourceType::None) {}

Mesh::Mesh(const String& name) : Resource(name, ResourceType::Mesh) {}

Mesh::Mesh(const Mesh& other)
    : Resource(other), positions(other.positions), normals(other.normals), texCoords(other.texCoords),
      indices(other.indices), binormals(other.binormals), tangents(other.tangents) {}

Mesh& Mesh::append(const Mesh& other) {
    // Both counts must be taken before the positions grow.
    const uint32_t base = positions.count();
    const uint32_t total = base + other.positions.count();

    positions.append(other.positions);
    appendAttribute(normals, other.normals, base, total);
    appendAttribute(texCoords, other.texCoords, base, total);
    appendAttribute(colors, other.colors, base, total, NEUTRAL_COLOR);
    appendAttribute(tangents, other.tangents, base, total);
    appendAttribute(binormals, other.binormals, base, total);
    // Nothing is appended here, so the added vertices get zeros if this mesh has bone data.
    appendAttribute(boneWeights, {}, base, total);
    appendAttribute(boneIndices, {}, base * BONES_PER_VERTEX, total * BONES_PER_VERTEX);

    // The count is read once, because `other` may be this very mesh, whose indices grow in the
    // loop.
    for (uint32_t i = 0, count = other.indices.count(); i < count; ++i)
        indices.add(base + other.indices[i]);
    return *this;
}

void Mesh::transform(const Transform& t) {
    for (Vector3& position : positions)
        position = t.transformPoint(position);
    for (Vector3& normal : normals)
        normal = t.get_quaternion().rotVector3(normal);
}

} // namespace Zorvik

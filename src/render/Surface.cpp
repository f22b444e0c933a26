/*
 * Keeps a range of a mesh together with a material, and builds, copies and merges such surfaces.
 * Setting a mesh resets the range to the whole of it; extracting goes the other way and copies
 * just the drawn vertices into a new mesh. Isolating and combining both extract first and then set
 * the result, so a mesh that other surfaces share stays as it was.
 */
#include "render/Surface.h"

#include <cmath>
#include <utility>

namespace Zorvik {

namespace {

SharedPtr<Surface> primitiveOf(SharedPtr<Mesh> mesh) {
    auto surface = makeShared<Surface>();
    surface->setMesh(std::move(mesh));
    surface->setMaterial(makeShared<Material>(MT_OPAQUE));
    return surface;
}

// An attribute that the source lacks stays empty in the copy. One with fewer entries than there
// are positions is filled up with default values, so that the copied arrays stay in step with the
// positions.
template <class T>
void copyAttribute(Array<T>& to, const Array<T>& from, uint32_t vertex) {
    if (!from.isEmpty())
        to.add(vertex < from.count() ? from[vertex] : T());
}

/// Returns the index of the copy.
uint32_t copyVertex(Mesh& to, const Mesh& from, uint32_t vertex) {
    copyAttribute(to.normals, from.normals, vertex);
    copyAttribute(to.colors, from.colors, vertex);
    copyAttribute(to.texCoords, from.texCoords, vertex);
    copyAttribute(to.binormals, from.binormals, vertex);
    copyAttribute(to.tangents, from.tangents, vertex);
    return to.positions.add(from.positions[vertex]);
}

} // namespace

Surface::Surface(PrimitiveType primitiveType) : primitiveType(primitiveType) {}

Surface::Surface(const String& name, PrimitiveType primitiveType) : name(name), primitiveType(primitiveType) {}

Surface::Surface(const Surface& other)
    : zRefBase(), firstIndex(other.firstIndex), indexCount(other.indexCount), firstVertex(other.firstVertex),
      lastVertex(other.lastVertex), name(other.name), mesh(other.mesh),
      material(other.material ? other.material->clone() : nullptr), primitiveType(other.primitiveType) {}

void Surface::setMesh(SharedPtr<Mesh> value) {
    mesh = std::move(value);
    firstIndex = 0;
    indexCount = mesh ? mesh->indices.count() : 0;
    firstVertex = 0;
    lastVertex = mesh ? mesh->positions.count() - 1 : 0;
}

void Surface::setMaterial(SharedPtr<Material> value) {
    material = std::move(value);
}

bool Surface::isReady() const {
    // A missing mesh doesn't hold the surface back, but a missing material does.
    return (!mesh || mesh->gpuHandle.isLive()) && material && material->isReady();
}

SharedPtr<Mesh> Surface::extractMesh() const {
    auto extracted = makeShared<Mesh>();
    if (!mesh || indexCount == 0 || mesh->indices.isEmpty())
        return extracted;

    constexpr uint32_t NOT_COPIED = UINT32_MAX;
    Array<uint32_t> remap;
    // The table starts at `firstVertex`, so it is only as long as the vertex range. With
    // `firstVertex` 100 and the indices 102, 100, 102, slots 2 and 0 receive the copies 0 and 1,
    // and the new indices are 0, 1, 0.
    remap.resize(lastVertex - firstVertex + 1, NOT_COPIED);

    extracted->indices.setCapacity(indexCount);
    for (uint32_t i = 0; i < indexCount; ++i) {
        const uint32_t vertex = mesh->indices[firstIndex + i];
        // A reference, so that the assignment below also records the copy for later uses of the
        // same vertex.
        uint32_t& copy = remap[vertex - firstVertex];
        if (copy == NOT_COPIED)
            copy = copyVertex(*extracted, *mesh, vertex);
        extracted->indices.add(copy);
    }
    return extracted;
}

void Surface::isolateMesh() {
    setMesh(extractMesh());
}

bool Surface::combine(const Surface& other, const Transform& transform) {
    // Compares the materials and not the pointers, since a copied surface has a clone of its own.
    if (!material || !other.material || *material != *other.material || primitiveType != other.primitiveType)
        return false;

    // The transform is applied to an extracted copy, so the mesh of `other` doesn't move.
    const SharedPtr<Mesh> added = other.extractMesh();
    added->transform(transform);
    SharedPtr<Mesh> merged = extractMesh();
    merged->append(*added);
    setMesh(std::move(merged));
    return true;
}

SharedPtr<Surface> Surface::createCapsule(float radius, float length, uint32_t segments) {
    return primitiveOf(Mesh::createCapsule(radius, length, segments));
}

SharedPtr<Surface> Surface::createCone(float halfAngle, uint32_t segments) {
    // At height 1 the radius equals the tangent: a half angle of pi / 4 gives a radius of 1.
    return createUnitCone(std::tan(halfAngle), 1.0f, segments);
}

SharedPtr<Surface> Surface::createUnitCone(float radius, float height, uint32_t segments) {
    return primitiveOf(Mesh::createCone(radius, height, segments));
}

SharedPtr<Surface> Surface::createCube() {
    return primitiveOf(cubeMesh());
}

SharedPtr<Surface> Surface::createCylinder(float radius, float length, uint32_t segments) {
    return primitiveOf(Mesh::createCylinder(radius, length, segments));
}

SharedPtr<Surface> Surface::createScreenTriangle() {
    return primitiveOf(Mesh::createScreenTriangle());
}

SharedPtr<Surface> Surface::createPoster(float width, float height) {
    return primitiveOf(Mesh::createQuad(width, height));
}

SharedPtr<Surface> Surface::createQuad() {
    return primitiveOf(unitQuadMesh());
}

SharedPtr<Surface> Surface::createSphere(uint32_t segments) {
    return primitiveOf(Mesh::createSphere(segments));
}

const SharedPtr<Surface>& screenTriangleSurface() {
    // Built at the first call and then shared by all callers, so a change to it reaches each of
    // them.
    static const SharedPtr<Surface> surface = Surface::createScreenTriangle();
    return surface;
}

} // namespace Zorvik

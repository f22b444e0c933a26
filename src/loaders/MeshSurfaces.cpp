/*
 * Builds triangle surfaces over a mesh that they share. A whole surface replaces the mesh's index
 * list, while group surfaces append to it one after another and each remember their own range.
 */
#include "loaders/MeshSurfaces.h"

#include "core/Log.h"
#include "render/Model.h"

#include <algorithm>

namespace Zorvik {

// The model "car" and the material "paint" give "car:mat_paint", the form of key that
// findGroupMaterial looks up.
String materialResourceName(const Model& model, const String& materialName) {
    return {model.getName(), ":mat_", materialName};
}

SharedPtr<Material> findGroupMaterial(const Map<String, SharedPtr<Material>>& materials, const String& resourceName) {
    if (const SharedPtr<Material>* material = materials.get(resourceName))
        return *material;
    logWarning("Found a material group without a material?! Lol wut?!");
    return nullptr;
}

SharedPtr<Surface> makeWholeSurface(const String& name, const SharedPtr<Mesh>& mesh,
                                    const SharedPtr<Material>& material, Array<uint32_t> corners) {
    mesh->indices = std::move(corners);
    auto surface = makeShared<Surface>(name, PrimitiveType::Triangles);
    surface->setMaterial(material);
    surface->setMesh(mesh);
    return surface;
}

SharedPtr<Surface> makeGroupSurface(const String& name, const SharedPtr<Mesh>& mesh,
                                    const SharedPtr<Material>& material, std::span<const uint32_t> corners,
                                    std::span<const uint32_t> group) {
    auto surface = makeShared<Surface>(name, PrimitiveType::Triangles);
    surface->setMaterial(material);
    surface->mesh = mesh;
    // The range starts where earlier groups ended: after two triangles it is 6.
    surface->firstIndex = mesh->indices.count();
    // Starts at the largest value so that the first vertex replaces it.
    surface->firstVertex = UINT32_MAX;
    for (const size_t triangle : group) {
        // Triangle 2 has corners 6, 7 and 8. The corners must not be a view of the mesh's indices,
        // which grow during this loop.
        for (const uint32_t vertex : corners.subspan(3 * triangle, 3)) {
            mesh->indices.add(vertex);
            surface->firstVertex = std::min(surface->firstVertex, vertex);
            surface->lastVertex = std::max(surface->lastVertex, vertex);
        }
    }
    surface->indexCount = mesh->indices.count() - surface->firstIndex;
    return surface;
}

} // namespace Zorvik

#pragma once

#include "core/Map.h"
#include "core/SharedPtr.h"

#include <span>

namespace Zorvik {

class Material;
class Mesh;
class Model;
class Surface;

/// What a file's material is called in the pool.
[[nodiscard]] String materialResourceName(const Model& model, const String& materialName);

/// The material of a group of triangles, by its resource name. Logs a warning and gives null if there is none.
[[nodiscard]] SharedPtr<Material> findGroupMaterial(const Map<String, SharedPtr<Material>>& materials,
                                                    const String& resourceName);

/// Makes `corners`, three vertex indices for each triangle, the mesh's indices, and a surface that draws them all.
[[nodiscard]] SharedPtr<Surface> makeWholeSurface(const String& name, const SharedPtr<Mesh>& mesh,
                                                  const SharedPtr<Material>& material, Array<uint32_t> corners);

/// Appends the triangles that `group` numbers, at least one, to the mesh's indices, and makes a surface of them.
[[nodiscard]] SharedPtr<Surface> makeGroupSurface(const String& name, const SharedPtr<Mesh>& mesh,
                                                  const SharedPtr<Material>& material,
                                                  std::span<const uint32_t> corners, std::span<const uint32_t> group);

} // namespace Zorvik

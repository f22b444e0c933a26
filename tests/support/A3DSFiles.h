#pragma once

#include "core/math/Vector2.h"
#include "core/math/Vector3.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

/// The bytes of a 3DS file, put together chunk by chunk.
namespace Zorvik::Test::A3DS {

using Face = std::array<uint16_t, 3>;

[[nodiscard]] std::string chunk(uint16_t id, std::string_view body = {});
[[nodiscard]] std::string floats(const std::vector<float>& values);
/// With its terminator.
[[nodiscard]] std::string text(std::string_view characters);

/// A whole file around materials and objects.
[[nodiscard]] std::string file(const std::string& contents);

[[nodiscard]] std::string material(std::string_view name, const std::string& children = {});
[[nodiscard]] std::string diffuse(const std::string& children);
[[nodiscard]] std::string textureMap(std::string_view fileName);

/// A named object with one triangle mesh.
[[nodiscard]] std::string object(std::string_view name, const std::string& meshChildren);
[[nodiscard]] std::string vertices(const std::vector<Vector3>& positions);
[[nodiscard]] std::string texCoords(const std::vector<Vector2>& coordinates);
[[nodiscard]] std::string faces(const std::vector<Face>& corners, const std::string& children = {});
[[nodiscard]] std::string materialGroup(std::string_view name, const std::vector<uint16_t>& faceIndices);
[[nodiscard]] std::string smoothingGroups(const std::vector<uint32_t>& masks);

/// The vertices and faces of a cube from -1 to 1. Bits 0, 1 and 2 of a vertex's index make its x, y and z positive.
/// Each side is two faces in a row.
[[nodiscard]] std::string cube(const std::string& faceChildren = {});

} // namespace Zorvik::Test::A3DS

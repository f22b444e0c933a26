/*
 * Builds 3DS files as nested strings: inner functions return finished chunks and outer ones wrap
 * them, so each size is known when its header is written. Children follow their parent's own data
 * within its chunk. `file` comes last, around the materials and objects.
 */
#include "support/A3DSFiles.h"

#include "support/SampleFiles.h"

#include <bit>

namespace Zorvik::Test::A3DS {
namespace {

/// A 16-bit count, and then each entry.
std::string counted(const auto& entries, auto toBytes) {
    // More than 65535 entries would wrap the count: 65536 gives 0.
    std::string bytes = littleEndian(uint16_t(entries.size()));
    for (const auto& entry : entries)
        bytes += toBytes(entry);
    return bytes;
}

} // namespace

std::string chunk(uint16_t id, std::string_view body) {
    // The size includes the 6 bytes of the id and the size itself, so a 4-byte body gives 10.
    return littleEndian(id, uint32_t(6 + body.size())).append(body);
}

std::string floats(const std::vector<float>& values) {
    std::string bytes;
    for (const float value : values)
        bytes += littleEndian(std::bit_cast<uint32_t>(value));
    return bytes;
}

std::string text(std::string_view characters) {
    return std::string(characters) + '\0';
}

std::string file(const std::string& contents) {
    const std::string version = littleEndian(uint32_t{3});
    return chunk(0x4D4D, chunk(0x0002, version) + chunk(0x3D3D, chunk(0x3D3E, version) + contents));
}

std::string material(std::string_view name, const std::string& children) {
    return chunk(0xAFFF, chunk(0xA000, text(name)) + children);
}

std::string diffuse(const std::string& children) {
    return chunk(0xA020, children);
}

std::string textureMap(std::string_view fileName) {
    return chunk(0xA200, chunk(0xA300, text(fileName)));
}

std::string object(std::string_view name, const std::string& meshChildren) {
    return chunk(0x4000, text(name) + chunk(0x4100, meshChildren));
}

std::string vertices(const std::vector<Vector3>& positions) {
    return chunk(0x4110, counted(positions, [](const Vector3& v) { return floats({v.x, v.y, v.z}); }));
}

std::string texCoords(const std::vector<Vector2>& coordinates) {
    return chunk(0x4140, counted(coordinates, [](const Vector2& v) { return floats({v.x, v.y}); }));
}

std::string faces(const std::vector<Face>& corners, const std::string& children) {
    // Each face takes 8 bytes: three corners and a fourth 16-bit value that is the same for all.
    const auto toBytes = [](const Face& face) { return littleEndian(face[0], face[1], face[2], uint16_t{7}); };
    return chunk(0x4120, counted(corners, toBytes) + children);
}

std::string materialGroup(std::string_view name, const std::vector<uint16_t>& faceIndices) {
    return chunk(0x4130, text(name) + counted(faceIndices, [](uint16_t face) { return littleEndian(face); }));
}

std::string smoothingGroups(const std::vector<uint32_t>& masks) {
    std::string bytes;
    // No count is written here, so there has to be one mask for each face of the enclosing `faces`
    // chunk.
    for (const uint32_t mask : masks)
        bytes += littleEndian(mask);
    return chunk(0x4150, bytes);
}

std::string cube(const std::string& faceChildren) {
    std::vector<Vector3> positions;
    // Index 5 is binary 101 and gives (1, -1, 1).
    for (unsigned i = 0; i < 8; ++i)
        positions.emplace_back(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f);

    // The corners run counterclockwise seen from outside, so (b - a) x (c - a) points outwards.
    // Splitting along a-c keeps that for both triangles, and side i becomes faces 2i and 2i + 1.
    constexpr uint16_t SIDES[][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                     {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    std::vector<Face> corners;
    for (const auto& [a, b, c, d] : SIDES) {
        corners.push_back({a, b, c});
        corners.push_back({a, c, d});
    }
    return vertices(positions) + faces(corners, faceChildren);
}

} // namespace Zorvik::Test::A3DS

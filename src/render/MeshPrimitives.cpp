/*
 * Builds the primitive meshes from vertices and index triples, whose order decides which side a
 * triangle faces. The quad and the cube place corners directly, the cylinder and the capsule stack
 * rings of vertices, and the sphere refines an octahedron. Where two surfaces meet at an edge with
 * different normals, the vertices there are doubled. Spheres are cached for as long as somebody
 * holds them, while the shared cube and unit quad stay until the program ends.
 */
#include "render/Mesh.h"

#include "core/Log.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>
#include <vector>

namespace Zorvik {

namespace {

/// Returns the index of the new vertex.
uint32_t addVertex(Mesh& mesh, const Vector3& position, const Vector3& normal) {
    mesh.normals.add(normal);
    return mesh.positions.add(position);
}

void addVertex(Mesh& mesh, const Vector3& position, const Vector3& normal, const Vector2& texCoord) {
    addVertex(mesh, position, normal);
    mesh.texCoords.add(texCoord);
}

void addTriangle(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c) {
    mesh.indices.add(a);
    mesh.indices.add(b);
    mesh.indices.add(c);
}

void addQuad(Mesh& mesh, uint32_t first) {
    // The four vertices must follow one another around the outline: a first of 4 gives 4, 5, 6 and
    // 4, 6, 7.
    addTriangle(mesh, first, first + 1, first + 2);
    addTriangle(mesh, first, first + 2, first + 3);
}

/// Builds bodies of revolution about Z from rings of vertices, each of which repeats its first vertex at the end.
class Lathe {
public:
    enum class Winding { Forward, Reversed };

    Lathe(Mesh& mesh, uint32_t segments) : mesh(mesh), segments(segments) {}

    /// The normal is given by its parts away from and along the axis. Returns the ring's first vertex.
    uint32_t addRing(float radius, float z, float normalOut, float normalZ) {
        const uint32_t first = mesh.positions.count();
        // The extra step puts a copy of the first vertex at the end, so the last segment can use k
        // + 1 like the others. Four segments make five vertices.
        for (uint32_t k = 0; k <= segments; ++k) {
            const float angle = TAU * static_cast<float>(k) / static_cast<float>(segments);
            const float x = std::cos(angle);
            const float y = std::sin(angle);
            addVertex(mesh, {radius * x, radius * y, z}, {normalOut * x, normalOut * y, normalZ});
        }
        return first;
    }

    /// Joins `ringCount` consecutive rings. The first has no radius, so its band takes one triangle for each segment.
    void joinFromCenter(uint32_t center, uint32_t ringCount, Winding winding) {
        // With 4 segments and the centre ring at 0, the next ring starts at 5 and the first
        // triangle is 6, 5, 0. The second triangle of a quad would have no area here, as the
        // centre ring's vertices coincide.
        const uint32_t stride = segments + 1;
        for (uint32_t a = center; a < center + segments; ++a)
            addFace(a + stride + 1, a + stride, a, winding);
        // The band from the centre is done, so 3 rings leave just the one from ring 1 to ring 2.
        for (uint32_t ring = 1; ring + 1 < ringCount; ++ring)
            joinWithNext(center + ring * stride, winding);
    }

    void joinWithNext(uint32_t ring, Winding winding) {
        // The next ring must directly follow this one in the mesh. With 4 segments and a ring at
        // 5, the first quad is 11, 10, 5 and 11, 5, 6.
        for (uint32_t a = ring; a < ring + segments; ++a) {
            const uint32_t b = a + segments + 1;
            addFace(b + 1, b, a, winding);
            addFace(b + 1, a, a + 1, winding);
        }
    }

private:
    void addFace(uint32_t a, uint32_t b, uint32_t c, Winding winding) {
        // Swapping two corners turns the face around.
        if (winding == Winding::Reversed)
            std::swap(b, c);
        addTriangle(mesh, a, b, c);
    }

    Mesh& mesh;
    uint32_t segments;
};

struct Face {
    uint32_t a, b, c;
};

std::vector<Face> subdivide(Mesh& sphere, const std::vector<Face>& faces) {
    const auto addMidpoint = [&sphere](uint32_t from, uint32_t to) {
        // Normalizing pushes the midpoint of the edge out to the unit sphere, where a point is its
        // own normal. Faces that share an edge each add a vertex for it.
        const Vector3 point = (sphere.positions[from] + sphere.positions[to]).normalized();
        return addVertex(sphere, point, point);
    };

    // The first slots take the middle faces and the corner faces are appended, so 8 faces become
    // 32. All four keep the winding of the face that they replace.
    std::vector<Face> finer(faces.size());
    finer.reserve(4 * faces.size());
    for (size_t i = 0; i < faces.size(); ++i) {
        const auto [a, b, c] = faces[i];
        const uint32_t ab = addMidpoint(a, b);
        const uint32_t bc = addMidpoint(b, c);
        const uint32_t ca = addMidpoint(c, a);
        finer[i] = {ab, bc, ca};
        finer.insert(finer.end(), {{a, ab, ca}, {ab, b, bc}, {ca, bc, c}});
    }
    return finer;
}

SharedPtr<Mesh> buildSphere(uint32_t complexity) {
    // Puts the corners of the equator at distance 1 from the centre, since Q * Q + Q * Q = 1.
    constexpr float Q = std::numbers::sqrt2_v<float> / 2.0f;
    const Vector3 octahedron[] = {{0.0f, 0.0f, 1.0f}, {-Q, Q, 0.0f}, {-Q, -Q, 0.0f},
                                  {Q, -Q, 0.0f},      {Q, Q, 0.0f},  {0.0f, 0.0f, -1.0f}};
    // Corner 0 is the top, 5 the bottom, and 1 to 4 run around the equator.
    std::vector<Face> faces = {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 1}, {5, 2, 1}, {5, 3, 2}, {5, 4, 3}, {5, 1, 4}};

    auto mesh = makeShared<Mesh>();
    for (const Vector3& corner : octahedron)
        addVertex(*mesh, corner, corner);
    // Each level multiplies the faces by four: 0 levels leave 8, and 2 make 128.
    for (uint32_t level = 0; level < complexity; ++level)
        faces = subdivide(*mesh, faces);
    for (const auto [a, b, c] : faces)
        addTriangle(*mesh, a, b, c);
    return mesh;
}

} // namespace

SharedPtr<Mesh> Mesh::createScreenTriangle() {
    const Vector3 normal(0.0f, 0.0f, -1.0f);

    auto mesh = makeShared<Mesh>();
    addVertex(*mesh, {-1.0f, -1.0f, 1.0f}, normal, {0.0f, 0.0f});
    // Reaching out to 3 puts the whole square from -1 to 1 inside one triangle. The texture
    // coordinate runs to 2 over that length, so it is 1 at the square's edge.
    addVertex(*mesh, {3.0f, -1.0f, 1.0f}, normal, {2.0f, 0.0f});
    addVertex(*mesh, {-1.0f, 3.0f, 1.0f}, normal, {0.0f, 2.0f});
    addTriangle(*mesh, 0, 1, 2);
    // The same triangle turned around, so that culling either side leaves one.
    addTriangle(*mesh, 2, 1, 0);
    return mesh;
}

SharedPtr<Mesh> Mesh::createQuad(float width, float height) {
    const float w = width / 2.0f;
    const float h = height / 2.0f;
    const Vector3 normal(0.0f, -1.0f, 0.0f);

    auto mesh = makeShared<Mesh>();
    addVertex(*mesh, {-w, 0.0f, -h}, normal, {0.0f, 0.0f});
    addVertex(*mesh, {w, 0.0f, -h}, normal, {1.0f, 0.0f});
    addVertex(*mesh, {w, 0.0f, h}, normal, {1.0f, 1.0f});
    addVertex(*mesh, {-w, 0.0f, h}, normal, {0.0f, 1.0f});
    addQuad(*mesh, 0);
    return mesh;
}

SharedPtr<Mesh> Mesh::createCube() {
    struct CubeFace {
        Vector3 normal;
        Vector3 up; ///< Where the texture's second coordinate grows.
    };
    constexpr Vector3 X = Vector3::UNIT_X;
    constexpr Vector3 Y = Vector3::UNIT_Y;
    constexpr Vector3 Z = Vector3::UNIT_Z;
    // The order matters: the face at -Y must come first and the one at +Y second to give vertices
    // 0 to 7 the places that the header promises.
    const CubeFace faces[] = {{-Y, Z}, {Y, Z}, {-X, Z}, {X, Z}, {Z, Y}, {-Z, -Y}};
    const Vector2 corners[] = {{1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}};

    auto mesh = makeShared<Mesh>();
    for (const auto& [normal, up] : faces) {
        const Vector3 right = up.cross(normal);
        // The indices come before their vertices, so the count is still the number that the first
        // corner will get.
        addQuad(*mesh, mesh->positions.count());
        for (const Vector2& corner : corners)
            addVertex(*mesh, normal * 0.5f + right * (corner.x - 0.5f) + up * (corner.y - 0.5f), normal, corner);
    }
    return mesh;
}

SharedPtr<Mesh> Mesh::createCone(float radius, float height, uint32_t complexity) {
    if (complexity == 0)
        logError("Cone complexity is too small. Bigger than 0 plox.");

    // The apex normals lean this far whatever the cone's slope, and those of the rim not at all.
    constexpr float APEX_LEAN = PI / 8.0f;
    const Vector3 axis = Vector3::UNIT_Y;
    const Vector3 baseCenter = axis * height;
    // A complexity of 3 gives 4 segments of a quarter turn each.
    const float step = TAU / (static_cast<float>(complexity) + 1.0f);
    const auto radial = [step](float k) { return Vector3(-std::sin(k * step), 0.0f, std::cos(k * step)); };

    auto mesh = makeShared<Mesh>();
    const uint32_t center = addVertex(*mesh, baseCenter, axis);
    for (uint32_t k = 0; k <= complexity; ++k) {
        const Vector3 outward = radial(static_cast<float>(k));
        // Each segment has its own apex vertex, whose normal leans towards the middle of that
        // segment.
        const Vector3 faceOutward = radial(static_cast<float>(k) + 0.5f);
        const uint32_t side = addVertex(*mesh, baseCenter + outward * radius, outward);
        const uint32_t base = addVertex(*mesh, baseCenter + outward * radius, axis);
        const uint32_t apex = addVertex(*mesh, {}, faceOutward * std::cos(APEX_LEAN) - axis * std::sin(APEX_LEAN));
        // A segment adds side, base and apex in this order, so the next side follows the apex and
        // the next base follows that side. The last segment wraps to the first side, right after
        // the centre.
        const uint32_t nextSide = (k == complexity ? center : apex) + 1;
        addTriangle(*mesh, nextSide, apex, side);
        addTriangle(*mesh, center, nextSide + 1, base);
    }
    return mesh;
}

SharedPtr<Mesh> Mesh::createCylinder(float radius, float length, uint32_t complexity) {
    auto mesh = makeShared<Mesh>();
    // Without segments, the rings would divide zero by zero, so the mesh stays empty.
    if (complexity == 0) {
        logError("Cylinder complexity is too small. Bigger than 0 plox.");
        return mesh;
    }

    Lathe lathe(*mesh, complexity);
    const float half = length / 2.0f;
    // A complexity of 8 gives 4 bands in each cap. A complexity of 1 would halve to 0, so one band
    // is the least.
    const uint32_t capBands = std::max(complexity / 2, 1u);
    for (const float side : {-1.0f, 1.0f}) {
        const uint32_t center = mesh->positions.count();
        for (uint32_t i = 0; i <= capBands; ++i)
            lathe.addRing(radius * static_cast<float>(i) / static_cast<float>(capBands), side * half, 0.0f, side);
        // The caps face opposite ways, so their windings differ.
        lathe.joinFromCenter(center, capBands + 1, side < 0.0f ? Lathe::Winding::Forward : Lathe::Winding::Reversed);
    }

    // The wall needs rings of its own, because its normals point outwards and those of the caps
    // along the axis.
    const uint32_t bottom = lathe.addRing(radius, -half, 1.0f, 0.0f);
    lathe.addRing(radius, half, 1.0f, 0.0f);
    lathe.joinWithNext(bottom, Lathe::Winding::Forward);
    return mesh;
}

SharedPtr<Mesh> Mesh::createCapsule(float radius, float length, uint32_t complexity) {
    auto mesh = makeShared<Mesh>();
    // This makes the steps around the axis as large as those from pole to pole. A complexity of 2
    // gives 10 segments and steps of 36 degrees both ways.
    Lathe lathe(*mesh, 4 * complexity + 2);
    const float step = PI / static_cast<float>(2 * complexity + 1);
    const auto addLevel = [&](uint32_t stepsFromPole, float side) {
        const float out = std::sin(static_cast<float>(stepsFromPole) * step);
        const float along = side * std::cos(static_cast<float>(stepsFromPole) * step);
        lathe.addRing(radius * out, side * length / 2.0f + radius * along, out, along);
    };

    // The rings must run from one pole to the other without a break, so the lower half counts away
    // from its pole and the upper half back towards its own. At a complexity of 2 they lie at 0,
    // 36 and 72 degrees from the nearer pole.
    for (uint32_t j = 0; j <= complexity; ++j)
        addLevel(j, -1.0f);
    for (uint32_t j = 0; j <= complexity; ++j)
        addLevel(complexity - j, 1.0f);
    // The band between the two halves is joined like the others and forms the straight wall.
    lathe.joinFromCenter(0, 2 * (complexity + 1), Lathe::Winding::Forward);
    return mesh;
}

SharedPtr<Mesh> Mesh::createSphere(uint32_t complexity) {
    // Debug geometry asks for spheres from the threads that collect a frame.
    static std::mutex mutex;
    static Array<WeakPtr<Mesh>> sphereCache;
    // The lock is held while building too, so that two threads don't build the same sphere.
    const std::scoped_lock lock(mutex);

    if (complexity < sphereCache.count())
        if (SharedPtr<Mesh> cached = sphereCache[complexity].lock())
            return cached;

    SharedPtr<Mesh> mesh = buildSphere(complexity);
    // The cache never shrinks: 3 entries grow to 6 for a complexity of 5, and stay 3 for a
    // complexity of 1.
    sphereCache.resize(std::max(sphereCache.count(), complexity + 1));
    sphereCache[complexity] = mesh;
    return mesh;
}

const SharedPtr<Mesh>& cubeMesh() {
    // Built on the first call; the language makes sure that this happens once, even if threads
    // race for it.
    static const SharedPtr<Mesh> mesh = Mesh::createCube();
    return mesh;
}

const SharedPtr<Mesh>& unitQuadMesh() {
    static const SharedPtr<Mesh> mesh = Mesh::createQuad(1.0f, 1.0f);
    return mesh;
}

} // namespace Zorvik

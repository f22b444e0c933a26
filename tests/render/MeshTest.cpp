#include "render/Mesh.h"

#include "support/LogCapture.h"
#include "support/MathMatchers.h"

#include <gmock/gmock.h>

namespace Zorvik::Test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

std::vector<uint32_t> indicesOf(const Mesh& mesh, uint32_t first, uint32_t count) {
    return {mesh.indices.begin() + first, mesh.indices.begin() + first + count};
}

TEST(MeshPrimitives, SolidsAreClosedAndFaceOutward) {
    const auto polygonArea = [](float sides) { return sides / 2 * std::sin(TAU / sides); };
    const struct {
        const char* name;
        SharedPtr<Mesh> mesh;
        uint32_t vertices, triangles;
        float volume, tolerance;
    } solids[] = {
        {"cube", Mesh::createCube(), 24, 12, 1, 1e-5f},
        {"cone", Mesh::createCone(2, 3, 4), 16, 10, polygonArea(5) * 4, 1e-4f},
        {"cylinder 3", Mesh::createCylinder(1, 2, 3), 24, 12, polygonArea(3) * 2, 1e-4f},
        {"cylinder 15", Mesh::createCylinder(2, 3, 15), 288, 420, polygonArea(15) * 12, 1e-3f},
        {"capsule", Mesh::createCapsule(1, 2, 20), 3486, 6642, PI * (2 + 4 / 3.0f), 0.04f},
        {"octahedron", Mesh::createSphere(0), 6, 8, 4 / 3.0f, 1e-5f},
        {"sphere", Mesh::createSphere(4), 2046, 2048, PI * 4 / 3, 0.03f},
    };
    for (const auto& [name, mesh, vertices, triangles, volume, tolerance] : solids) {
        SCOPED_TRACE(name);
        ASSERT_EQ(mesh->positions.count(), vertices);
        ASSERT_EQ(mesh->normals.count(), vertices);
        ASSERT_EQ(mesh->indices.count(), 3 * triangles);

        float enclosed = 0;
        Vector3 opening;
        for (uint32_t i = 0; i < 3 * triangles; i += 3) {
            const std::vector<uint32_t> corners = indicesOf(*mesh, i, 3);
            ASSERT_THAT(corners, testing::Each(testing::Lt(vertices)));
            const Vector3 a = mesh->positions[corners[0]];
            const Vector3 area = (mesh->positions[corners[1]] - a).cross(mesh->positions[corners[2]] - a) / 2;
            enclosed += a.dot(area) / 3;
            opening += area;
            for (const uint32_t corner : corners) {
                ASSERT_NEAR(mesh->normals[corner].length(), 1, 1e-5f);
                ASSERT_GE(mesh->normals[corner].dot(area), 0);
            }
        }
        EXPECT_NEAR(enclosed, volume, tolerance);
        EXPECT_VEC3_NEAR(opening, {}, 1e-4f);
    }
}

TEST(MeshPrimitives, CubeListsItsCornersFaceByFace) {
    const std::string signs = "+-- +-+ --+ ---  -+- -++ +++ ++-  --- --+ -++ -+-  "
                              "++- +++ +-+ +--  +-+ +++ -++ --+  ++- +-- --- -+-  ";
    const auto cube = Mesh::createCube();
    std::string found;
    for (uint32_t i = 0; i < cube->positions.count(); ++i) {
        for (const float value : components(cube->positions[i]))
            found += value == 0.5f ? '+' : value == -0.5f ? '-' : '?';
        found += i % 4 == 3 ? "  " : " ";
    }
    EXPECT_EQ(found, signs);
    EXPECT_VEC2_NEAR(cube->texCoords[20], {1, 0});
    EXPECT_VEC2_NEAR(cube->texCoords[22], {0, 1});
}

TEST(MeshPrimitives, VerticesComeInTheirOrder) {
    const auto quad = Mesh::createQuad(2, 4);
    EXPECT_THAT(quad->positions, ElementsAreArray<Vector3>({{-1, 0, -2}, {1, 0, -2}, {1, 0, 2}, {-1, 0, 2}}));
    EXPECT_THAT(quad->indices, ElementsAre(0, 1, 2, 0, 2, 3));
    EXPECT_THAT(Mesh::createScreenTriangle()->indices, ElementsAre(0, 1, 2, 2, 1, 0));

    const auto cone = Mesh::createCone(1, 2, 4);
    EXPECT_VEC3_NEAR(cone->positions[1], {0, 2, 1});
    EXPECT_VEC3_NEAR(cone->positions[4], {-0.951057f, 2, 0.309017f});
    EXPECT_VEC3_NEAR(cone->normals[3], {-0.543043f, -0.382683f, 0.747434f});
    EXPECT_THAT(indicesOf(*cone, 0, 6), ElementsAre(4, 3, 1, 0, 5, 2));
    EXPECT_THAT(indicesOf(*cone, 24, 6), ElementsAre(1, 15, 13, 0, 2, 14));

    const auto cylinder = Mesh::createCylinder(1, 2, 4);
    EXPECT_VEC3_NEAR(cylinder->positions[6], {0, 0.5f, -1});
    EXPECT_THAT(indicesOf(*cylinder, 0, 3), ElementsAre(6, 5, 0));
    EXPECT_THAT(indicesOf(*cylinder, 36, 3), ElementsAre(21, 15, 20));

    const auto capsule = Mesh::createCapsule(1, 2, 2);
    const float levels[] = {-2, -1.809017f, -1.309017f, 1.309017f, 1.809017f, 2};
    for (uint32_t level = 0; level < std::size(levels); ++level)
        EXPECT_NEAR(capsule->positions[level * 11].z, levels[level], 1e-5f);

    const auto sphere = Mesh::createSphere(1);
    EXPECT_THAT(indicesOf(*sphere, 0, 6), ElementsAre(6, 7, 8, 9, 10, 11));
    EXPECT_THAT(indicesOf(*sphere, 24, 9), ElementsAre(0, 6, 8, 6, 1, 7, 8, 7, 2));
}

TEST(MeshPrimitives, LowestComplexitiesStayFinite) {
    LogCapture log;
    EXPECT_TRUE(Mesh::createCylinder(1, 1, 0)->positions.isEmpty());
    for (const auto& mesh : {Mesh::createCone(1, 1, 0), Mesh::createCone(1, 1, 1), Mesh::createCylinder(1, 1, 1),
                             Mesh::createCapsule(1, 1, 0)})
        for (const uint32_t index : mesh->indices)
            EXPECT_TRUE(std::isfinite(mesh->positions[index].length() + mesh->normals[index].length()));
    EXPECT_THAT(log.lines(), ElementsAre("ERROR - Cylinder complexity is too small. Bigger than 0 plox.",
                                         "ERROR - Cone complexity is too small. Bigger than 0 plox."));
}

TEST(MeshPrimitives, SpheresAreSharedOnlyWhileHeld) {
    auto sphere = Mesh::createSphere(2);
    EXPECT_NE(Mesh::createSphere(1), sphere);
    EXPECT_EQ(Mesh::createSphere(2), sphere);

    const WeakPtr<Mesh> watch = sphere;
    sphere.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(Mesh::createSphere(2)->positions.count(), 126u);
}

TEST(Mesh, AppendKeepsEveryAttributeInStepWithThePositions) {
    const auto mesh = Mesh::createSphere(0);
    Mesh merged(*mesh);
    merged.boneWeights.resize(6, Vector4(1, 0, 0, 0));
    merged.boneIndices.resize(24, 7u);
    const auto quad = Mesh::createQuad(1, 1);
    quad->colors.resize(4, Color::RED);

    merged.append(*quad).append(Mesh()).append(*mesh);

    ASSERT_EQ(merged.positions.count(), 16u);
    EXPECT_THAT(indicesOf(merged, 24, 9), ElementsAre(6, 7, 8, 6, 8, 9, 10, 11, 12));
    for (const uint32_t count : {merged.normals.count(), merged.texCoords.count(), merged.colors.count(),
                                 merged.boneWeights.count(), merged.boneIndices.count() / 4})
        EXPECT_EQ(count, 16u);
    EXPECT_TRUE(merged.tangents.isEmpty());
    EXPECT_VEC2_NEAR(merged.texCoords[2], {0, 0});
    EXPECT_VEC2_NEAR(merged.texCoords[8], {1, 1});
    EXPECT_EQ(merged.colors[5], Color::WHITE);
    EXPECT_EQ(merged.colors[6], Color::RED);
    EXPECT_EQ(merged.colors[10], Color::WHITE);
    EXPECT_EQ(merged.boneWeights[6], Vector4());

    const Mesh copy(merged);
    EXPECT_EQ(copy.texCoords, merged.texCoords);
    EXPECT_TRUE(copy.colors.isEmpty() && copy.boneWeights.isEmpty() && copy.boneIndices.isEmpty());
}

TEST(Mesh, TransformMovesPositionsButOnlyTurnsNormals) {
    const auto quad = Mesh::createQuad(2, 2);
    quad->transform({Quaternion(Vector3::UNIT_Z, PI / 2), {1, 0, 0}, {2, 3, 4}});
    EXPECT_VEC3_NEAR(quad->positions[2], {1, 2, 4});
    EXPECT_VEC3_NEAR(quad->normals[2], {1, 0, 0});
}

} // namespace
} // namespace Zorvik::Test

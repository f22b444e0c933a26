/*
 * Checks the 3DS loader on files built in memory, chunk by chunk, and against Assimp on sample
 * files. Most tests go through the fixture, which writes the bytes to one fixed path and loads
 * them with a new pool, and then compare the mesh, the surfaces, the materials and the exact log
 * lines. The small meshes are chosen so that the expected vertex counts and normals can be worked
 * out by hand.
 */
#include "loaders/3ds/A3DSLoader.h"

#include "render/Model.h"
#include "support/A3DSFiles.h"
#include "support/AssimpReference.h"
#include "support/MathMatchers.h"
#include "support/PoolFixture.h"

#include <sstream>

namespace Zorvik::Test {
namespace {

using namespace A3DS;
using testing::ElementsAre;

class A3DSLoaderTest : public PoolFixture {
protected:
    // The path is the same each time, so a pool kept from an earlier load could give its old
    // model. Gives null when the file is refused.
    SharedPtr<Model> load(const std::string& bytes) {
        log.clear();
        pool = makeShared<ResourcePool>();
        return pool->getModel(write("models/box.3ds", bytes));
    }

    /// An empty mesh if the file gives none.
    SharedPtr<Mesh> loadMesh(const std::string& meshChildren) {
        const SharedPtr<Model> model = load(file(object("Box", meshChildren)));
        return model && model->getSurfaceCount() == 1 ? model->surfaces[0]->mesh : makeShared<Mesh>();
    }
};

Vector3 faceNormal(const Mesh& mesh, uint32_t face) {
    const auto corner = [&](uint32_t i) { return mesh.positions[mesh.indices[face * 3 + i]]; };
    return (corner(1) - corner(0)).cross(corner(2) - corner(0)).normalized();
}

// Each corner must use a vertex with the normal of its own face; corner / 3 is the number of that
// face.
void expectFlatFaces(const Mesh& mesh) {
    for (uint32_t corner = 0; corner < mesh.indices.count(); ++corner)
        EXPECT_VEC3_NEAR(mesh.normals[mesh.indices[corner]], faceNormal(mesh, corner / 3));
}

TEST_F(A3DSLoaderTest, SplitsVerticesBetweenUnsmoothedFaces) {
    std::vector<Vector2> coordinates;
    // Gives vertex i its own x and z as texture coordinates, since bit 1 of i is the sign of x and
    // bit 4 that of z: vertex 5 gets (1, 1). The copies made by splitting can then be checked by
    // their positions.
    for (int i = 0; i < 8; ++i)
        coordinates.emplace_back(i & 1 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f);
    const auto mesh = loadMesh(cube() + texCoords(coordinates));
    EXPECT_EQ(mesh->getName(), "models/box.3ds:mesh-Box");
    EXPECT_EQ(pool->get(mesh->getName()), mesh);
    // Four corners for each of the six sides: the two triangles of a side lie in one plane and
    // share their vertices.
    ASSERT_EQ(mesh->positions.count(), 24u);
    ASSERT_EQ(mesh->indices.count(), 36u);
    expectFlatFaces(*mesh);
    for (uint32_t i = 0; i < 24; ++i) {
        // The sides are at distance 1 from the origin, so this holds only for normals that point
        // outward.
        EXPECT_FLOAT_EQ(mesh->normals[i].dot(mesh->positions[i]), 1.0f);
        EXPECT_VEC2_NEAR(mesh->texCoords[i], {mesh->positions[i].x, mesh->positions[i].z});
    }
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(A3DSLoaderTest, SmoothsWithinGroupsAndAcrossLinkedOnes) {
    // All twelve faces are in one group, so no vertex is split.
    const auto smooth = loadMesh(cube(smoothingGroups(std::vector<uint32_t>(12, 1))));
    ASSERT_EQ(smooth->positions.count(), 8u);
    // Vertex 1 is in one face at -Z, one at -Y and two at +X.
    EXPECT_VEC3_NEAR(smooth->normals[1], Vector3(2, -1, -1).normalized());

    // The last point is in no face.
    const std::string points = vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {5, 5, 5}});
    // Three faces that meet at the origin, with the normals +Z, +X and +Y.
    const std::vector<Face> corner = {{0, 1, 2}, {0, 2, 3}, {0, 3, 1}};
    // The groups are bits, and 1, 2 and 4 have none in common. Each face gets three vertices of
    // its own, which with the unused point makes 10.
    const auto apart = loadMesh(points + faces(corner, smoothingGroups({1, 2, 4})));
    EXPECT_EQ(apart->positions.count(), 10u);
    expectFlatFaces(*apart);
    EXPECT_VEC3_NEAR(apart->normals[4], {0, 0, 0});

    // The third face joins the other two where all three meet, but not along the edge that it has no part in.
    const auto linked = loadMesh(points + faces(corner, smoothingGroups({1, 2, 3})));
    // Group 3 has a bit in common with both 1 and 2. Vertex 2 is shared only by the first two
    // faces, which have none in common, so the second face gets a copy of it, vertex 5.
    EXPECT_THAT(linked->indices, ElementsAre(0, 1, 2, 0, 5, 3, 0, 3, 1));
    // The sum of all three face normals, though the first two faces are linked only through the
    // third.
    EXPECT_VEC3_NEAR(linked->normals[0], Vector3::ONE.normalized());
    EXPECT_VEC3_NEAR(linked->normals[5], Vector3::UNIT_X);
}

TEST_F(A3DSLoaderTest, CopesWithTheLargestFanAroundOneVertex) {
    // With the centre this makes 65535 vertices, the most that a 16-bit count can give.
    constexpr uint16_t COUNT = 65534;
    std::vector<Face> fan;
    std::vector<Vector3> flat{{0, 0, 0}};
    std::vector<Vector3> crumpled = flat;
    for (uint16_t i = 1; i <= COUNT; ++i) {
        // The last face closes the ring: 65534 % COUNT + 1 is 1.
        fan.push_back({0, i, uint16_t(i % COUNT + 1)});
        const float angle = TAU * float(i) / COUNT;
        flat.emplace_back(1000 * std::cos(angle), 1000 * std::sin(angle), 0.0f);
        // Uneven heights give neighbouring faces different normals, while the faces of the flat
        // fan all have the same one.
        crumpled.push_back(flat.back() + Vector3(0.0f, 0.0f, std::sin(float(i)) * 0.1f));
    }
    // An unsmoothed vertex serves two faces at most.
    EXPECT_EQ(loadMesh(vertices(flat) + faces(fan))->positions.count(), COUNT + COUNT / 2u);
    // Each rim point is in two faces that differ, so the rim alone comes to 2 * COUNT vertices,
    // and the centre adds more.
    EXPECT_GT(loadMesh(vertices(crumpled) + faces(fan))->positions.count(), 2u * COUNT);
}

TEST_F(A3DSLoaderTest, KeepsEveryAttributeInStepWithThePositions) {
    EXPECT_TRUE(loadMesh(cube())->texCoords.isEmpty());

    // One pair of coordinates for eight vertices, then 30. Missing ones become (0, 0) and surplus
    // ones are dropped, so the array always matches the 24 positions.
    const auto few = loadMesh(cube() + texCoords({{3, 4}}));
    const auto many = loadMesh(cube() + texCoords(std::vector<Vector2>(30, {3, 4})));
    ASSERT_EQ(few->texCoords.count(), 24u);
    EXPECT_EQ(many->texCoords.count(), 24u);
    for (uint32_t i = 0; i < 24; ++i)
        EXPECT_VEC2_NEAR(few->texCoords[i], few->positions[i] == -Vector3::ONE ? Vector2(3, 4) : Vector2());

    // A second face chunk has more faces than there are smoothing groups.
    EXPECT_EQ(loadMesh(faces({{0, 2, 3}}, smoothingGroups({1})) + cube())->positions.count(), 26u);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(A3DSLoaderTest, KeepsAFaceWithoutAreaAndWarns) {
    // The first face names vertex 1 twice, which leaves it without a normal of its own.
    const auto mesh = loadMesh(vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) + faces({{1, 1, 2}, {0, 1, 2}}));
    EXPECT_THAT(mesh->indices, ElementsAre(1, 1, 2, 0, 1, 2));
    EXPECT_THAT(log.lines(), ElementsAre("WARNING - A3DSMeshCR::read() :models/box.3ds has some 0 area surfaces."));
}

TEST_F(A3DSLoaderTest, MakesASurfaceForEachMaterialGroup) {
    // The material asks for WOOD.TGA, so finding this file takes a lookup that ignores case.
    write("models/wood.tga", greyTargaFile(2, 2));
    // Put between the known chunks at several levels, to show that a reader skips what it doesn't
    // know and goes on at the right place.
    const std::string unknown = chunk(0x1234, "skipped");
    const std::string smooth = smoothingGroups(std::vector<uint32_t>(12, 1));
    const std::string linearColors = chunk(0x0012, "abc") + chunk(0x0013, "abc") + chunk(0x0013, floats({1, 1, 1}));
    // Object b names Wood in two groups, which become one surface, and has an empty Iron group,
    // which becomes none. Its group Late comes before the material of that name, so it gives the
    // warning and its face is not drawn. Object Z has face 0 in two groups, and A has no group at
    // all.
    const auto model = load(
        file(material("Wood", unknown + diffuse(unknown + chunk(0x0011, {"\xFF\x80\0", 3})) + textureMap("WOOD.TGA")) +
             material("Iron", diffuse(linearColors + chunk(0x0012, floats({2, 0.5f, -1}))) + textureMap("no.tga")) +
             object("b", unknown + cube(materialGroup("Wood", {2}) + unknown + materialGroup("Late", {0}) +
                                        materialGroup("Wood", {1}) + materialGroup("Iron", {}) + smooth)) +
             object("Z", cube(materialGroup("Iron", {0}) + materialGroup("Wood", {0, 3}) + smooth)) + material("Late") +
             object("A", cube())));
    ASSERT_TRUE(model);
    EXPECT_THAT(log.warnings(), ElementsAre("Found a material group without a material?! Lol wut?!"));

    std::vector<std::string> surfaces;
    for (const auto& s : model->surfaces)
        surfaces.emplace_back(concat(s->name, ' ', s->material->getName(), ' ', s->firstIndex, '+', s->indexCount, ' ',
                                     s->firstVertex, '-', s->lastVertex));
    // Each entry reads name, material, first index + index count, first vertex - last vertex. Face
    // 0 of Z is drawn with both materials, 3 + 6 indices in all. A has no material name and draws
    // all twelve faces. The surfaces don't come in the order of the objects in the file.
    ASSERT_THAT(surfaces, ElementsAre("Z models/box.3ds:mat_Iron 0+3 0-3", "Z models/box.3ds:mat_Wood 3+6 0-7",
                                      "b models/box.3ds:mat_Wood 0+6 0-7", "A  0+36 0-23"));
    // Faces 2 and 1, in the order of the groups. Face 0 is missing from the indices, as no surface
    // draws it.
    EXPECT_THAT(model->surfaces[2]->mesh->indices, ElementsAre(4, 5, 7, 0, 3, 1));

    const SharedPtr<Material> wood = pool->getMaterial("models/box.3ds:mat_Wood");
    // The color bytes FF 80 00 divided by 255. The file gives their length as 3, as the last one
    // would otherwise end the string.
    EXPECT_COLOR_NEAR(wood->color, {1.0f, 128 / 255.0f, 0.0f, 1.0f});
    ASSERT_EQ(wood->textures.count(), 1u);
    EXPECT_EQ(wood->textures[0].texture, pool->getTexture("models/wood.tga"));
    // The file gives 2, 0.5 and -1: both numbers outside the range from 0 to 1 end up as 1.
    EXPECT_COLOR_NEAR(model->surfaces[0]->material->color, {1.0f, 0.5f, 1.0f, 1.0f});
    // No file no.tga exists, which costs the material its texture but not the surface.
    EXPECT_TRUE(model->surfaces[0]->material->textures.isEmpty());
}

TEST_F(A3DSLoaderTest, BoundsNames) {
    // A name takes 64 bytes at most. This one fills them without a closing zero, so the reader has
    // to stop by count to find the data that follows.
    const std::string longName(64, 'x');
    // Here the chunk ends before either a zero or the 64th byte.
    const std::string unterminated = chunk(0xAFFF, chunk(0xA000, longName.substr(1)));
    // The name ends at the zero, and the rest of the chunk is skipped.
    const std::string padded = chunk(0xAFFF, chunk(0xA000, text("Iron") + "junk"));
    const std::string group = chunk(0x4130, longName + littleEndian(uint16_t{1}, uint16_t{0}));
    const auto model = load(file(unterminated + padded + chunk(0x4000, longName + chunk(0x4100, cube(group)))));
    ASSERT_TRUE(model);
    ASSERT_EQ(model->getSurfaceCount(), 1u);
    EXPECT_EQ(model->surfaces[0]->name, longName);
    EXPECT_TRUE(pool->hasResource("models/box.3ds:mat_Iron"));
}

TEST_F(A3DSLoaderTest, LoadsWhatComesBeforeACutOrAnImpossibleHeader) {
    const std::string first = object("First", cube());
    const std::string second = object("Second", cube());
    const std::string whole = file(first + second);
    // The first file ends after 3 of the 6 bytes of the second object's header. The others have a
    // header whose length is 0, less than the header itself, or far beyond the end of the file.
    // All three keep the first object and log nothing.
    for (const std::string& bytes : {whole.substr(0, whole.size() - second.size() + 3),
                                     file(first + littleEndian(uint16_t{7}, uint32_t{0}) + second),
                                     file(first + littleEndian(uint16_t{7}, UINT32_MAX) + second)}) {
        const auto model = load(bytes);
        ASSERT_TRUE(model);
        EXPECT_EQ(model->getSurfaceCount(), 1u);
        EXPECT_TRUE(log.isEmpty());
    }
    // A main chunk with nothing in it still gives a model.
    EXPECT_TRUE(load(chunk(0x4D4D)));
}

TEST_F(A3DSLoaderTest, ReportsWhyAFileIsRefused) {
    // Follows the message when the stream ran out. "No Error" stands in its place when the reader
    // refused the contents while the stream was still good.
    const std::string end = "Read beyond End of File";
    const std::string inEditor = "Failed parsing main chunk: Failed to read file: ";
    const std::string inMaterial = inEditor + "Error while parsing material: A3DSMaterialCR: ";
    const std::string inObject = inEditor + "Error while reading named Object: ";
    const std::string badName = inMaterial + "Error reading material name!";
    // Drops the last byte, so the file ends within the data of a chunk. That is refused, unlike an
    // end within a header.
    const auto cut = [](const std::string& contents) { return file(contents).substr(0, file(contents).size() - 1); };
    // A header alone, whose length need not fit what follows. The length counts the 6 bytes of the
    // header, so 5 is too short for any chunk.
    const auto header = [](uint16_t id, uint32_t length) { return littleEndian(id, length); };

    // The numbers in the last two cases are the first ones past the end: the cube has vertices 0
    // to 7 and faces 0 to 11.
    const std::pair<std::string, std::string> cases[] = {
        {"MM", "A3DSLoader: Failed reading chunks from 3DS file:models/box.3ds: " + end},
        {chunk(0x4D4E), "models/box.3dsInvalid 3DS file!"},
        {header(0x4D4D, 0), "models/box.3dsInvalid 3DS file!"},
        {chunk(0x4D4D, chunk(0x0002, "ab")), "Failed parsing main chunk: Failed to read file version:" + end},
        {cut(""), inEditor + "Failed to read file version:" + end},
        {cut(material("a", diffuse(chunk(0x0011, "abc")))), inMaterial + "Error reading color:" + end},
        {cut(material("a", textureMap("a.png"))), badName + end},
        {file(chunk(0xAFFF, header(0xA000, UINT32_MAX) + "abc")), badName + end},
        {file(chunk(0xAFFF, header(0xA000, 5) + "abc")), badName + "No Error"},
        {file(material("a", chunk(0xA200, header(0xA300, 0)))), badName + "No Error"},
        {file(chunk(0x4000, "Box")), inObject + end},
        {cut(object("Box", vertices({{1, 2, 3}}))), inObject + end},
        {cut(object("Box", cube())), inObject + end},
        {cut(object("Box", cube(materialGroup("a", {1})))), inObject + end},
        {file(object("Box", cube(smoothingGroups({1})))), inObject + end},
        {file(object("Box", faces({}, smoothingGroups({})))), inObject + "No Error"},
        {file(object("Box", cube() + faces({{0, 1, 8}}))), inObject + "A face uses the missing vertex 8"},
        {file(object("Box", cube(materialGroup("a", {12})))), inObject + "A material group uses the missing face 12"},
    };
    for (const auto& [bytes, error] : cases) {
        EXPECT_FALSE(load(bytes)) << error;
        // Exactly one line for each refusal; load() has cleared those of the case before.
        EXPECT_THAT(log.lines(), ElementsAre("ERROR - " + error));
    }
}

TEST_F(A3DSLoaderTest, PrefersThePoolsModelAndWorksWithoutAPool) {
    const auto first = load(file(object("First", cube())));
    const std::string bytes = file(material("a", textureMap("a.png")) + object("Second", cube()));
    // With the pool, the loader gives the model already known by this name and leaves the stream's
    // contents aside. Without one it has to read the stream, including a material whose texture it
    // has no pool to get from.
    for (const auto& [owner, surface] : {std::pair(pool.get(), "First"), {nullptr, "Second"}}) {
        std::istringstream stream(bytes);
        const auto model = staticCast<Model>(A3DSLoader(owner).load(stream, "models/box.3ds"));
        EXPECT_EQ(model->surfaces[0]->name, surface);
    }
}

TEST_F(A3DSLoaderTest, AgreesWithAssimpOnFilesFromOtherTools) {
    const auto compare = [&](const char* name, bool isPlacedByKeyframes) {
        SCOPED_TRACE(name);
        const std::string path = sampleModelPath("3DS/") + name;
        const auto model = pool->getModel(path);
        ASSERT_TRUE(model);
        GeometrySummary ours = summarize(*model);
        const GeometrySummary reference = summarizeWithAssimp(path);
        // Only the bounds are taken from the reference; the rest of the summary is still compared.
        if (isPlacedByKeyframes)
            ours.bounds = reference.bounds;
        expectSameGeometry(ours, reference);
    };
    for (const char* name : {"fels.3ds", "test1.3ds", "cubes_with_alpha.3DS", "cube_with_diffuse_texture.3DS",
                             "cube_with_specular_texture.3DS", "CameraRollAnim.3ds", "TargetCameraAnim.3ds"})
        compare(name, false);
    // Assimp moves these to their first keyframes, which the engine doesn't read.
    for (const char* name : {"RotatingCube.3DS", "CameraRollAnimWithChildObject.3ds"})
        compare(name, true);

    // The file asks for TEST.PNG.
    const auto textured = pool->getModel(sampleModelPath("3DS/cube_with_diffuse_texture.3DS"));
    EXPECT_EQ(textured->surfaces[0]->material->textures.count(), 1u);
}

} // namespace
} // namespace Zorvik::Test

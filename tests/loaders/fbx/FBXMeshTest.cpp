/*
 * Builds meshes and materials in memory as FBX records, loads them as a model and checks the
 * vertices, surfaces, collision shapes and materials that result. The first tests follow polygon
 * corners into vertices: which corners share one, and what a vertex gets when its layer data is
 * missing or bad. Later ones cover the split of a mesh into surfaces by material slot, and the
 * last group reads single materials through FBXMaterialTest. Both meshOf() and model() leave their
 * result in `loaded`, so references taken from one load should be used up before the next.
 */
#include "FBXFixture.h"
#include "core/shapes/Box.h"
#include "core/shapes/Convex.h"
#include "core/shapes/Sphere.h"
#include "support/AssimpReference.h"

namespace Zorvik::Test {
namespace {

using FBXMeshTest = FBXFixture;

/// Three triangles that have only control point 0 in common.
FBXFile::Records fan(FBXFile::Records elements) {
    // FBX marks the last corner of a polygon by storing the complement of its index, so ~2 ends a
    // triangle at point 2. Of the nine corners, numbers 0, 3 and 6 are the ones at control point
    // 0, where the tests below expect vertices to be shared or split.
    return FBXFile::polygons({0, 0, 0, 1, 0, 0, 0, 1, 0, 2, 0, 0, 0, 2, 0, 3, 0, 0, 0, 3, 0},
                             {0, 1, ~2, 0, 3, ~4, 0, 5, ~6}, std::move(elements));
}

FBXFile::Record smoothNormals() {
    // All nine corners point at the one normal, so normals give no cause to split a vertex.
    return FBXFile::element("Normal", "ByPolygonVertex", Reals{0, 0, 1}, Ints(9, 0));
}

FBXFile::Record oneSmoothingGroup() {
    // One entry for each of the seven control points, all in group 1, so the triangles count as
    // smooth across the point they share.
    return FBXFile::element("Smoothing", "ByVertice", Ints(7, 1));
}

TEST_F(FBXMeshTest, EveryCornerOnASeamGetsAVertex) {
    const Mesh& mesh =
        meshOf(fan({FBXFile::element("UV", "ByPolygonVertex", Reals{0, 0.25, 1, 0.75}, {0, 0, 0, 1, 0, 0, 1, 0, 0}),
                    smoothNormals(), oneSmoothingGroup()}));
    // Vertices 0 to 6 are the control points, and copies follow from 7. Corner 0 has the first UV
    // and keeps vertex 0; corners 3 and 6 both have the second, and still get a copy each, 7 and
    // 8, instead of sharing one.
    EXPECT_THAT(mesh.indices, ElementsAre(0, 1, 2, 7, 3, 4, 8, 5, 6));
    EXPECT_EQ(mesh.texCoords[0], Vector2(0.0, 0.25));
    EXPECT_EQ(mesh.texCoords[8], Vector2(1.0, 0.75));
    EXPECT_EQ(mesh.positions[8], Vector3::ZERO);
    EXPECT_EQ(mesh.normals[8], Vector3::UNIT_Z);
}

TEST_F(FBXMeshTest, SplitsVerticesAtCreases) {
    const auto normals =
        FBXFile::element("Normal", "ByPolygonVertex", Reals{1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0, 1, 1, 1, 2, 2, 2});
    // The groups are bit masks: 1 and 5 have bit 0 in common, while 2 shares no bit with either.
    // The first and third triangles are therefore smooth with each other, and the second stands
    // apart.
    const auto groups = [](const char* mapping, Ints indices) {
        return FBXFile::element("Smoothing", mapping, Ints{1, 2, 5}, std::move(indices));
    };
    const Mesh& mesh = meshOf(fan({normals, groups("ByPolygonVertex", {0, 0, 0, 1, 1, 1, 2, 2, 2})}));
    EXPECT_THAT(mesh.indices, ElementsAre(0, 1, 2, 7, 3, 4, 0, 5, 6));
    // Vertex 0 serves the first and third triangles, so it blends their X and Z normals. Vertex 7
    // is the second triangle's copy and keeps its plain Y.
    EXPECT_VEC3_NEAR(mesh.normals[0], Vector3(1, 0, 1).normalized());
    EXPECT_VEC3_NEAR(mesh.normals[7], Vector3::UNIT_Y);
    EXPECT_TRUE(mesh.texCoords.isEmpty());

    // Groups by polygon are not read, and unsmoothed corners pair up at most.
    EXPECT_EQ(meshOf(fan({normals, groups("ByPolygon", {0, 0, 0})})).positions.count(), 9u);
    // Eight is the seven control points and one copy: two of the three corners at point 0 share a
    // vertex even with equal normals all round, and the third gets its own. Above, three different
    // normals made two copies.
    EXPECT_EQ(meshOf(fan({smoothNormals()})).positions.count(), 8u);
}

TEST_F(FBXMeshTest, UnusedControlPointsKeepTheAttributesInStep) {
    const Mesh& mesh = meshOf(FBXFile::polygons({9, 9, 9, 0, 0, 0, 0, 1, 0, 0, 0, 1}, {1, 2, ~3},
                                                {FBXFile::element("Color", "ByPolygon", Reals{1, 0, 0, 1})}));
    // Point 0 belongs to no polygon but keeps its place, with a zero normal, so that indices 1 to
    // 3 still fit every array. The file has no normals; those of the triangle come from its
    // winding, Y cross Z, which is X.
    EXPECT_THAT(mesh.normals, ElementsAre(Vector3::ZERO, Vector3::UNIT_X, Vector3::UNIT_X, Vector3::UNIT_X));
    // Colours by polygon aren't read, so the red is ignored and the used vertices stay white.
    EXPECT_THAT(mesh.colors, ElementsAre(Color::BLACK, Color::WHITE, Color::WHITE, Color::WHITE));
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(FBXMeshTest, ABadLayerIndexKeepsTheLastValue) {
    const Mesh& mesh =
        meshOf(FBXFile::triangle({FBXFile::element("Color", "ByPolygonVertex", Reals{1, 0, 0, 1}, {-1, 0}),
                                  FBXFile::element("UV", "ByVertice", Reals{0.5, 0.5, 1})}));
    // Corner 0 has index -1 and no value before it, so it stays white. Corner 1 reads red, and
    // corner 2, past the end of the two indices, keeps that red.
    EXPECT_THAT(mesh.colors, ElementsAre(Color::WHITE, Color::RED, Color::RED));
    // Three numbers make one whole UV pair. The second and third points find no complete pair and
    // keep the first.
    EXPECT_THAT(mesh.texCoords, testing::Each(Vector2(0.5, 0.5)));
}

TEST_F(FBXMeshTest, DirectionsFollowTheNodeAndMirroredMeshesFaceOutwards) {
    const auto along = [](const char* kind, Reals direction) {
        return FBXFile::element(kind, "ByVertice", direction, {0, 0, 0});
    };
    const auto geometry =
        FBXFile::triangle({along("Normal", {0, 0, 1}), along("Tangent", {1, 0, 0}), along("Binormal", {0, 1, 0})});
    const Mesh& turned = meshOf(geometry, {{"Lcl Rotation", {90, 0, 90}}, {"Lcl Scaling", {3, 3, 3}}});
    // X turns first, then Z: the normal goes from Z to -Y and on to X. The scaling by 3 must not
    // show in its length.
    EXPECT_VEC3_NEAR(turned.normals[0], Vector3::UNIT_X);
    EXPECT_VEC3_NEAR(turned.tangents[0], Vector3::UNIT_Y);
    EXPECT_VEC3_NEAR(turned.binormals[0], Vector3::UNIT_Z);

    const Mesh& mirrored = meshOf(geometry, {{"Lcl Scaling", {-1, 1, 1}}});
    // Goes through the indices because the winding is in their order. Mirroring along X alone
    // would leave the corners turning towards -Z, against the normal, so the loader has to reverse
    // them.
    const auto corner = [&](uint32_t i) { return mirrored.positions[mirrored.indices[i]]; };
    EXPECT_VEC3_NEAR(mirrored.normals[0], Vector3::UNIT_Z);
    EXPECT_VEC3_NEAR(mirrored.tangents[0], -Vector3::UNIT_X);
    EXPECT_VEC3_NEAR((corner(1) - corner(0)).cross(corner(2) - corner(0)), Vector3::UNIT_Z);
}

TEST_F(FBXMeshTest, TriangulatesAConcavePolygonFromAnyCornerInEitherWinding) {
    // A U of area 7, with a corner in the middle of its straight base.
    const Reals outline = {0, 0, 0, 0, 1.5, 0, 0, 3, 0, 0, 3, 3, 0, 2, 3, 0, 2, 1, 0, 1, 1, 0, 1, 3, 0, 0, 3};
    // A step of 8 is a step of -1 modulo 9, so the second pass walks the same outline backwards
    // and the normal flips from X to -X.
    for (const int step : {1, 8}) {
        for (int start = 0; start < 9; ++start) {
            Ints corners;
            for (int i = 0; i < 9; ++i)
                corners.push_back((start + i * step) % 9);
            // The complement closes the nine-cornered polygon; without it the two corners added
            // next would run on into it.
            corners.back() = ~corners.back();
            // A polygon of two corners gives nothing.
            corners.insert(corners.end(), {0, ~1});
            const Mesh& mesh = meshOf(FBXFile::polygons(outline, corners));
            // Nine corners make 9 - 2 = 7 triangles, and the area is the 3 by 3 square less the 1
            // by 2 notch. A triangle laid across the notch or overlapping another would raise the
            // area.
            expectSameGeometry(summarize(*loaded), {7, 7.0, AABox({0, 0, 0}, {0, 3, 3})});
            EXPECT_THAT(mesh.normals, testing::Each(Vector3(step == 1 ? 1 : -1, 0, 0)));
        }
    }
    EXPECT_THAT(log.warnings(),
                ElementsAre("Mesh: a.fbx:mesh-Body-2 is not triangulated in model: a.fbx triangulating now.."));
}

TEST_F(FBXMeshTest, MakesASurfaceForEachMaterialInUse) {
    file.mesh("", FBXFile::triangle({FBXFile::materialSlots({0})}));
    // Slot 2 is A, the third material connected, and slot 0 is B. No triangle uses slot 1, so
    // Unused gets no surface.
    const auto body = file.mesh("Body", fan({FBXFile::materialSlots({2, 7, 0}), smoothNormals(), oneSmoothingGroup()}));
    for (const char* name : {"B", "Unused", "A"})
        file.material(body, name);

    const auto& surfaces = model().surfaces;
    ASSERT_EQ(surfaces.count(), 4u);
    const auto describe = [](const Surface& s) {
        return concat(s.name, "|", s.mesh->getName(), "|", s.material->getName(), "|", s.firstIndex, "+", s.indexCount,
                      "|", s.firstVertex, "-", s.lastVertex);
    };
    // The surfaces are in the order of their names, but the index ranges are not: A starts at 0, B
    // at 3 and the default group at 6. The vertex range spans the lowest to the highest index
    // used, so B, with points 0, 5 and 6, has 0-6.
    EXPECT_EQ(describe(*surfaces[0]), "|a.fbx:mesh-2||0+3|0-2");
    // The triangle of slot 7, beyond the three materials, shows with the default one.
    EXPECT_EQ(describe(*surfaces[1]), "Body|a.fbx:mesh-Body-4||6+3|0-4");
    EXPECT_EQ(describe(*surfaces[2]), "Body:A|a.fbx:mesh-Body-4|a.fbx:mat_A|0+3|0-2");
    EXPECT_EQ(describe(*surfaces[3]), "Body:B|a.fbx:mesh-Body-4|a.fbx:mat_B|3+3|0-6");
    EXPECT_EQ(surfaces[1]->material->get_type(), MT_OPAQUE);
    EXPECT_TRUE(pool->hasResource("a.fbx:mat_A"));
}

TEST_F(FBXMeshTest, MaterialsOfOneNameStayApart) {
    // 3ds Max lets a red and a blue material of one node share a name.
    const auto body = file.mesh("Body", fan({FBXFile::materialSlots({0, 1, 0})}));
    file.material(body, "Mat", "Lambert", {{"DiffuseColor", {1, 0, 0}}});
    file.material(body, "Mat", "Lambert", {{"DiffuseColor", {0, 0, 1}}});

    const auto& surfaces = model().surfaces;
    ASSERT_EQ(surfaces.count(), 2u);
    std::vector<std::string> found;
    for (const SharedPtr<Surface>& surface : surfaces)
        found.push_back(concat(surface->name, "|", surface->material->color.r, ",", surface->material->color.b, "|",
                               surface->indexCount)
                            .c_str());
    // The equal names leave the order of the two surfaces open. Red has two triangles and blue
    // one; grouping by name would have merged them into a single surface of 9 indices.
    EXPECT_THAT(found, testing::UnorderedElementsAre("Body:Mat|1,0|6", "Body:Mat|0,1|3"));
}

TEST_F(FBXMeshTest, EachNodeThatShowsAMeshFillsItsSlotsWithItsOwnMaterials) {
    // Instances, as 3ds Max writes them: three boxes show one mesh, each with a material of its own in slot 0.
    const auto geometry =
        FBXFile::polygons({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, {0, 1, ~2, 1, 3, ~2}, {FBXFile::materialSlots({0, 1})});
    const auto red = file.mesh("Red", geometry);
    for (const char* name : {"Red", "Rim"})
        file.material(red, name);
    for (const char* name : {"Green", "Blue"}) {
        const auto node = file.node("", name, ROOT, {{"Lcl Translation", {0, 0, 5}}});
        // `red + 1` is the id of the geometry that mesh() made along with the node `red`.
        // Connecting it to another node makes that node show the same mesh.
        file.connect(red + 1, node);
        file.material(node, name);
    }
    // One without materials has none for its slots either.
    file.connect(red + 1, file.node("", "Bare"));

    const auto& surfaces = model().surfaces;
    std::vector<std::string> found;
    for (const SharedPtr<Surface>& surface : surfaces)
        found.push_back(concat(surface->name, "|", surface->material->getName(), "|", surface->indexCount).c_str());
    // Green and Blue have nothing in slot 1, whose triangle they show with the default material.
    ASSERT_THAT(found,
                ElementsAre("Bare||6", "Blue||3", "Blue:Blue|a.fbx:mat_Blue|3", "Green||3",
                            "Green:Green|a.fbx:mat_Green|3", "Red:Red|a.fbx:mat_Red|3", "Red:Rim|a.fbx:mat_Rim|3"));
    // Control point 0 is at the origin, so the vertices hold Green's own translation, and one
    // vertex array couldn't serve all the nodes.
    EXPECT_EQ(loaded->getSurface("Green:Green")->mesh->positions[0], Vector3(0, 0, 5));
    EXPECT_EQ(log.count("Found a material group without a material?! Lol wut?!"), 0);
}

TEST_F(FBXMeshTest, AGroupHoldsMoreThan65536Triangles) {
    Ints corners;
    // The triangles pile up on the same spot except the last, which alone uses point 3. The box
    // reaches 1 along Z only if that one survives; a 16-bit count would wrap to 70,000 - 65,536 =
    // 4,464 triangles.
    for (int i = 0; i < 70'000; ++i)
        corners.insert(corners.end(), {0, 1, i < 69'999 ? ~2 : ~3});
    const auto geometry =
        FBXFile::polygons({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, corners, {FBXFile::materialSlots({0})});
    file.material(file.mesh("Body", geometry), "A");
    expectSameGeometry(summarize(model()), {70'000, 35'000.0, AABox({0, 0, 0}, {1, 1, 1})});
}

TEST_F(FBXMeshTest, PrefixedNodesBecomeShapes) {
    const auto geometry = FBXFile::polygons({0, 0, 0, 2, 0, 0, 0, 4, 6}, {0, 1, ~2});
    // The first three names give shapes, even ZBX_ with nothing after the prefix. Without the
    // underscore or in lower case, the node stays an ordinary mesh, hence the two surfaces.
    for (const char* name : {"ZBX_", "ZSP_Ball", "ZCX_Hull", "ZBX", "zbx_"})
        file.mesh(name, geometry, ROOT, {{"Lcl Translation", {10, 0, 0}}});
    const auto& shapes = model().shapes;
    EXPECT_EQ(loaded->surfaces.count(), 2u);
    ASSERT_EQ(shapes.count(), 3u);
    // Moved by 10, the points span 10 to 12, 0 to 4 and 0 to 6, so the centre is (11, 2, 3) and
    // the size (2, 4, 6).
    EXPECT_TRANSFORM_NEAR(dynamic_cast<Box&>(*shapes[0]).getWorldTransform(), Transform({}, {11, 2, 3}, {2, 4, 6}));
    EXPECT_EQ(dynamic_cast<Sphere&>(*shapes[1]).getCenter(), Vector3(11, 2, 3));
    // Half the longest side, 6 / 2, and not half the diagonal, which would be about 3.74.
    EXPECT_EQ(dynamic_cast<Sphere&>(*shapes[1]).getRadius(), 3.0f);
    EXPECT_EQ(dynamic_cast<Convex&>(*shapes[2]).getWorldVertices()[2], Vector3(10, 4, 6));

    // A node without points has nothing to enclose, and the rest of the file loads all the same.
    for (const char* name : {"ZBX_Empty", "ZSP_Empty", "ZCX_Empty"})
        file.mesh(name, {});
    // Loads again with the new nodes; `shapes` is from the load before, so it can't be used here.
    EXPECT_EQ(model().shapes.count(), 3u);
    EXPECT_EQ(loaded->surfaces.count(), 2u);
    EXPECT_THAT(log.warnings(), ElementsAre("The collision shape has no points, at: ZBX_Empty",
                                            "The collision shape has no points, at: ZSP_Empty",
                                            "The collision shape has no points, at: ZCX_Empty"));
}

class FBXMaterialTest : public FBXFixture {
protected:
    // Starts a new file with one triangle in slot 0, and returns the material's id so that a
    // texture can be attached to it.
    FBXFile::Id addMaterial(const char* shading, const FBXFile::Properties& properties) {
        file = {};
        return file.material(file.mesh("Body", FBXFile::triangle({FBXFile::materialSlots({0})})), "M", shading,
                             properties);
    }

    // Loads `file` as it is at each call, so a test can add a bone or a texture and ask again.
    const Material& material() { return *model().surfaces[0]->material; }
};

TEST_F(FBXMaterialTest, KindFollowsTransparencyAndBones) {
    for (const auto& [factor, plain, skinned] : {std::tuple{0.0, MT_OPAQUE, MT_SKIN},
                                                 {1.0, MT_TRANSPARENT, MT_SKIN_TRANSPARENT},
                                                 {0.5, MT_TRANSLUCENT, MT_SKIN_TRANSLUCENT}}) {
        addMaterial("lambert", {{"TransparencyFactor", {factor}}});
        EXPECT_EQ(material().get_type(), plain);
        // The bone has no tie to the mesh; its presence in the file is enough to make the material
        // a skinned one.
        file.bone("Bone");
        EXPECT_EQ(material().get_type(), skinned);
    }
}

TEST_F(FBXMaterialTest, ReadsTheFactorsOfItsShadingModel) {
    const FBXFile::Properties properties = {{"DiffuseColor", {4, 0.4, -0.2}},
                                            {"DiffuseFactor", {0.5}},
                                            {"SpecularFactor", {0.25}},
                                            {"ShininessExponent", {10}},
                                            {"EmissiveFactor", {1}}};
    for (const auto& [shading, power, intensity, mode] : {std::tuple{"phong", 40.0f, 0.5f, DM_EMISSIVE},
                                                          {"Lambert", 1.0f, 0.0f, DM_EMISSIVE},
                                                          {"unknown", 1.0f, 0.0f, DM_NORMAL}}) {
        addMaterial(shading, properties);
        const Material& read = material();
        // The colour is multiplied by the factor 0.5, giving 2, 0.2 and -0.1. The 2 is cut to 1,
        // and the negative value loses its sign.
        EXPECT_COLOR_NEAR(read.color, Color(1.0f, 0.2f, 0.1f, 1.0f));
        EXPECT_EQ(std::tuple(read.specularPower, read.specularIntensity, read.get_mode()),
                  std::tuple(power, intensity, mode));
    }

    addMaterial("Phong", {});
    file.addTemplate("Material", "FbxSurfaceLambert", {{"EmissiveFactor", {0.999}}});
    EXPECT_EQ(material().get_mode(), DM_NORMAL);
    addMaterial("unknown", {{"DiffuseColor", {1, 1, 1}}});
    // With no DiffuseFactor given, an unknown shading model ends up black even for a white
    // DiffuseColor.
    EXPECT_EQ(material().color, Color::BLACK);
}

TEST_F(FBXMaterialTest, LoadsTheDiffuseTexture) {
    file.texture(addMaterial("Phong", {}), "Maps\\Leaf.tga",
                 {{"ModelUVScaling", {2.0, 3.0}}, {"Texture_Alpha_Source", {"Alpha_Black"}}});
    // A missing texture leaves the material without one, but the model still loads. The log shows
    // the backslash of the path turned into a slash.
    EXPECT_TRUE(material().textures.isEmpty());
    EXPECT_TRUE(log.contains("couldn't open file:Maps/Leaf.tga"));

    // The name on disk differs in case from the one in the file and has to be found all the same.
    write("maps/leaf.tga", greyTargaFile(2, 2));
    const Material& read = material();
    ASSERT_EQ(read.textures.count(), 1u);
    EXPECT_EQ(read.textures[0].transform.get_scale(), Vector3(2, 3, 1));
    EXPECT_EQ(read.get_type(), MT_TRANSPARENT);
}

} // namespace
} // namespace Zorvik::Test

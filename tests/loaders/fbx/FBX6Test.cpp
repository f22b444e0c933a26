/*
 * Feeds FBX 6 files, built record by record and written as text or binary, to the model and level
 * loaders and compares the outcome with an FBX 7 twin or with fixed values. FBX 6 connects objects
 * by name, so some tests give two objects one name and check which of them a connection or a take
 * means. Tests that extend a file from fbx6MeshFile reach its records by position: section 1 holds
 * the objects and section 2, the last, the connections. An added object needs an entry in both.
 */
#include "FBXFixture.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "scene/Level.h"
#include "scene/Scene.h"

namespace Zorvik::Test {
namespace {

/// Every form that an FBX 6 file of the assorted scene may take.
std::vector<std::pair<const char*, std::string>> fbx6Encodings() {
    const FBX6File file = assortedFBX6File();
    // The 6.0 variant is edited in a copy, as the forms below still need the file with its
    // settings.
    FBX6File older = file;
    older.version = 6000;
    // This form is held against the same twin as the others, so a file without these settings has
    // to be read with the same units and axes as one that states them.
    std::erase_if(older.sections[3].children, [](const FBXFile::Record& r) { return r.name == "GlobalSettings"; });
    return {{"text", file.text()},
            {"6.0 text without settings", older.text()},
            {"binary", file.binary({.compress = false, .classAfterName = false})},
            {"compressed binary", file.binary()},
            {"big-endian binary", file.binary({.bigEndian = true, .classAfterName = false})},
            {"binary with classes after names", file.binary({.classAfterName = true})}};
}

/// A grid of `side` by `side` quads in the plane z = 0, with a normal and a texture coordinate for each corner.
FBXFile::Records grid(int32_t side) {
    Reals points;
    Reals uvs;
    for (int32_t i = 0; i < (side + 1) * (side + 1); ++i) {
        points.insert(points.end(), {double(i % (side + 1)), double(i / (side + 1)), 0});
        uvs.insert(uvs.end(), {double(i % (side + 1)) / side, double(i / (side + 1)) / side});
    }
    Ints corners;
    for (int32_t quad = 0; quad < side * side; ++quad) {
        // A row has one point more than it has quads, so each row passed shifts the index by one.
        // With side 4, quad 5 is the second of the second row: first is 5 + 1 = 6, and its corners
        // are 6, 7, 12 and 11.
        const int32_t first = quad + quad / side;
        // FBX marks the last corner of a polygon by storing its complement, which is negative even
        // for point 0.
        corners.insert(corners.end(), {first, first + 1, first + side + 2, ~(first + side + 1)});
    }
    const Reals normals = [&] {
        Reals up;
        // The normals go by corner, not by point: grid(4) has 25 points but 16 * 4 = 64 corners,
        // so it needs 64 normals.
        for (size_t i = 0; i < corners.size(); ++i)
            up.insert(up.end(), {0, 0, 1});
        return up;
    }();
    return FBXFile::polygons(
        points, corners,
        {FBXFile::element("Normal", "ByPolygonVertex", normals), FBXFile::element("UV", "ByControlPoint", uvs)});
}

class FBX6Test : public FBXFixture {
protected:
    // Runs before each test body, so the images are on disk by the time a load looks for them.
    void SetUp() override {
        write("skin.tga", greyTargaFile(2, 2));
        write("sole.tga", greyTargaFile(2, 2));
    }

    // A fatal assertion can't be used in a function that returns a value, so after a failed load
    // the test goes on with the level as it is.
    SharedPtr<Level> loadLevel(const std::string& bytes) {
        auto level = makeShared<Level>(scene.get(), pool.get());
        EXPECT_TRUE(level->Load(write("level.fbx", bytes)));
        return level;
    }

    // Held by the fixture, so it outlives the levels that a test body keeps in local pointers.
    const SharedPtr<Scene> scene = makeShared<Scene>();
};

// Each form is compared with the twin, so the fixed values checked on the twin at the end hold for
// every form too. They also catch a mistake that the readers of both versions share, which the
// comparison alone would let through.
TEST_F(FBX6Test, GivesTheModelOfItsFBX7Twin) {
    const SharedPtr<Model> twin = load(assortedFBX6Twin().binary());
    ASSERT_TRUE(twin) << testing::PrintToString(log.lines());
    for (const auto& [form, bytes] : fbx6Encodings()) {
        SCOPED_TRACE(form);
        const SharedPtr<Model> model = load(bytes);
        ASSERT_TRUE(model) << testing::PrintToString(log.lines());
        expectSameModel(*model, *twin);
    }

    // Centimetres with Y up become metres with Z up; one control point of the leg has two texture coordinates.
    const Surface& leg = *twin->surfaces[0];
    EXPECT_EQ(leg.name, "Leg:Skin");
    EXPECT_VEC3_NEAR(leg.mesh->positions[0], {-0.1f, 0, 1});
    // A control point with two texture coordinates becomes more than one vertex, so the vertex is
    // found by its coordinate and not by the point's index. The search has to succeed before its
    // result may index the positions.
    const uint32_t seam = leg.mesh->texCoords.find(Vector2(0.9f, 0.5f));
    ASSERT_LT(seam, leg.mesh->texCoords.count());
    EXPECT_VEC3_NEAR(leg.mesh->positions[seam], {0.1f, 0, 0.5f});
    EXPECT_VEC4_NEAR(leg.mesh->boneWeights[2], {0.5f, 0.5f, 0, 0});
    EXPECT_EQ(leg.material->color, Color(1.0f, 0.5f, 0.25f, 1.0f));
    EXPECT_EQ(twin->surfaces[1]->name, "Sole:Rubber");
    EXPECT_EQ(twin->surfaces[1]->material->textures.count(), 1u);
    EXPECT_EQ(twin->bindPoses.count(), 2u);
    EXPECT_EQ(twin->getLocator("Toe")->boneName, "Knee");
    // The cast is to a reference, so an animation of another type throws and fails the test
    // instead of giving null.
    EXPECT_EQ(dynamic_cast<ModelAnimation&>(**twin->animations.get("Walk")).get_totalframes(), 31u);
}

TEST_F(FBX6Test, GivesTheLevelOfItsFBX7Twin) {
    const SharedPtr<Level> twin = loadLevel(assortedFBX6Twin().binary());
    for (const auto& [form, bytes] : fbx6Encodings()) {
        SCOPED_TRACE(form);
        const SharedPtr<Level> level = loadLevel(bytes);
        ASSERT_EQ(level->getObjectCount(), twin->getObjectCount());
        for (const char* name : {"Leg", "Sole"}) {
            const Object& object = *level->getObject(name);
            EXPECT_TRANSFORM_NEAR(object.get_xForm(), twin->getObject(name)->get_xForm());
            expectSameModel(*object.get_model(), *twin->getObject(name)->get_model());
        }

        const Camera& camera = *level->getCamera("Eye");
        const Camera& twinCamera = *twin->getCamera("Eye");
        EXPECT_TRANSFORM_NEAR(camera.get_xForm(), twinCamera.get_xForm());
        const Projection& lens = camera.getProjection();
        // The field of view is in degrees, unlike the angle of the light below, where PI / 3
        // stands for 60 degrees.
        EXPECT_VEC4_NEAR(Vector4(lens.fovy, lens.aspect, lens.zNear, lens.zFar), {40, 1920.0f / 1080, 0.1f, 100});

        const auto& light = dynamic_cast<const SpotLight&>(*level->getLight("Lamp"));
        const Light& twinLight = *twin->getLight("Lamp");
        EXPECT_TRANSFORM_NEAR(light.get_xForm(), twinLight.get_xForm());
        EXPECT_EQ(light.color, twinLight.color);
        EXPECT_TRUE(light.castsShadows());
        EXPECT_FLOAT_EQ(light.get_angle(), PI / 3);
        EXPECT_VEC3_NEAR(light.get_scale(), {5, 5, 5});

        // The level knows the locator by its full name, whereas the model gives it as plain "Toe".
        EXPECT_EQ(level->getLocator("ZLOC_Toe")->get_position(), twin->getLocator("ZLOC_Toe")->get_position());
    }
    // Ties the twin to a fixed position, since the checks in the loop only show that both levels
    // agree.
    EXPECT_VEC3_NEAR(twin->getCamera("Eye")->get_position(), {0, -4, 1});
}

TEST_F(FBX6Test, ReadsListsOverManyLinesWithComments) {
    file.mesh("Grid", grid(4));
    const SharedPtr<Model> twin = load(file.binary());
    std::string text = fbx6MeshFile("Grid", grid(4)).text();
    // The writer breaks long lists in front of a comma. If the grid were too small for such a
    // break, no comment would be inserted and the second text would only repeat the first.
    ASSERT_NE(text.find("\n,"), text.npos);
    // The comma and the braces would upset the list or its nesting if the reader did not skip
    // everything up to the end of the line.
    constexpr std::string_view COMMENT = " ; a comment, with } and {";
    // The comment goes in front of the line break, which moves back by its 26 characters. A break
    // found at 100 ends up at 126, and the search resumes at 128; resuming any earlier than 127
    // would find the same break again and never end.
    for (size_t at = 0; (at = text.find("\n,", at)) != text.npos; at += COMMENT.size() + 2)
        text.insert(at, COMMENT);
    for (const std::string& bytes : {fbx6MeshFile("Grid", grid(4)).text(), text}) {
        const SharedPtr<Model> model = load(bytes);
        ASSERT_TRUE(model) << testing::PrintToString(log.lines());
        expectSameModel(*model, *twin);
    }
    // 16 quads of two triangles each make 32 * 3 = 96 indices.
    EXPECT_EQ(twin->surfaces[0]->mesh->indices.count(), 96u);
}

// Finds the first child with this name whose first value matches, and throws if there is none,
// which fails the test. The result refers into the parent's own list, so edits reach the file, but
// adding children to that parent may invalidate it.
FBXFile::Record& childNamed(FBXFile::Record& parent, const std::string& name, const std::string& value) {
    for (FBXFile::Record& child : parent.children)
        if (child.name == name && !child.values.empty() && child.values[0] == FBXFile::Record::Value(value))
            return child;
    throw std::runtime_error("No " + name + " " + value);
}

TEST_F(FBX6Test, ReadsKeysOfEveryKind) {
    constexpr int64_t STEP = 46'186'158'000 / 10;
    FBX6File fbx6 = assortedFBX6File();
    // Keeps just the second record of the section, the take. The references below point into this
    // copy, so it must be put back into the file after the keys are replaced, not before.
    FBXFile::Record takes{"Takes", {}, {fbx6.sections[6].children[1]}};
    FBXFile::Record& knee = childNamed(takes.children[0], "Model", "Model::Knee");
    FBXFile::Record& bend =
        childNamed(childNamed(childNamed(knee, "Channel", "Transform"), "Channel", "R"), "Channel", "Z");
    // Keys have no fixed length: the five here take 5, 8, 9, 4 and 3 values, depending on their
    // letters. A reader that miscounts one of them would take the time of the next key from the
    // wrong place, so each key also tests the one before it.
    for (FBXFile::Record& child : bend.children)
        if (child.name == "Key")
            child.values = {int64_t{0}, 0.0, 'U',      'a',      'n',  STEP, 10.0,     'U',  't', 0.5,
                            0.0,        0.0, 'n',      2 * STEP, 20.0, 'U',  's',      1.0,  2.0, 'a',
                            0.3,        0.3, 3 * STEP, 30.0,     'C',  'n',  4 * STEP, 40.0, 'L'};
    fbx6.sections[6] = takes;
    const SharedPtr<Model> model = load(fbx6.text());
    ASSERT_TRUE(model) << testing::PrintToString(log.lines());
    auto& walk = dynamic_cast<ModelAnimation&>(**model->animations.get("Walk"));
    // The knee turns about z by its pre-rotation of 10 degrees and then by the key, but for the constant-next key,
    // which shows the next key's value from its own time on.
    for (uint32_t key = 0; key < 5; ++key) {
        // Keys are one STEP apart and a STEP spans three frames, so key 2 is looked up in frame 6.
        const Quaternion& turn = walk.getFrame(3 * key)->find(1)->get_quaternion();
        const double shown = key == 3 ? 40.0 : 10.0 * key;
        // For a turn about z alone, z and w are the sine and cosine of half the angle, hence the
        // factor 2. Keys 0 to 4 should give 10, 20, 30, 50 and 50 degrees.
        EXPECT_NEAR(2 * std::atan2(turn.z, turn.w) * 180 / PI, 10.0 + shown, 1e-3) << "key " << key;
    }
}

// The first triangle uses material slot 0 and the second slot 1, so the texture that a layer gives
// to a polygon shows up on the material of that slot.
TEST_F(FBX6Test, GivesEachMaterialTheTextureThatItsPolygonsShowInTheMeshsLayers) {
    using Record = FBXFile::Record;
    write("red.tga", greyTargaFile(2, 2));
    write("blue.tga", greyTargaFile(2, 2));
    const auto textureLayer = [](const std::string& mapping, FBXFile::Ints slots) {
        return Record{"LayerElementTexture",
                      {0},
                      {{"MappingInformationType", {mapping}},
                       {"ReferenceInformationType", {"IndexToDirect"}},
                       {"TextureId", {std::move(slots)}}}};
    };
    // Layer entries count the mesh's textures in the order of their connections: 0 is red and 1 is
    // blue. By polygon, {1, 0} gives blue to First and red to Second, while -1 means no texture.
    // Without a layer, both materials get the first texture.
    const struct {
        std::vector<Record> layers;
        const char* first;
        const char* second;
    } cases[] = {
        {{textureLayer("ByPolygon", {1, 0})}, "blue.tga", "red.tga"},
        {{textureLayer("AllSame", {1})}, "blue.tga", "blue.tga"},
        {{textureLayer("ByPolygon", {-1, 0})}, nullptr, "red.tga"},
        {{}, "red.tga", "red.tga"},
    };
    for (const auto& [layers, first, second] : cases) {
        FBXFile::Records geometry = FBXFile::polygons({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, {0, 1, ~2, 1, 3, ~2},
                                                      {FBXFile::materialSlots({0, 1})});
        geometry.insert(geometry.end(), layers.begin(), layers.end());
        FBX6File fbx6 = fbx6MeshFile("Quad", geometry, "First");
        FBXFile::Records& objects = fbx6.sections[1].children;
        FBXFile::Records& connections = fbx6.sections[2].children;
        // Connected after First, so this material takes slot 1.
        objects.push_back({"Material", {"Material::Second", ""}, {{"ShadingModel", {"lambert"}}}});
        connections.push_back({"Connect", {"OO", "Material::Second", "Model::Quad"}});
        // The order matters, as it decides which texture the layers mean by 0 and by 1.
        for (const char* name : {"red", "blue"}) {
            objects.push_back({"Texture",
                               {"Texture::" + std::string(name), "TextureVideoClip"},
                               {{"FileName", {name + std::string(".tga")}}}});
            connections.push_back({"Connect", {"OO", "Texture::" + std::string(name), "Model::Quad"}});
        }

        const SharedPtr<Model> model = load(fbx6.text());
        ASSERT_TRUE(model) << testing::PrintToString(log.lines());
        for (const auto& [surface, texture] : {std::pair{"Quad:First", first}, {"Quad:Second", second}}) {
            const Array<TextureInfo>& textures = model->getSurface(surface)->material->textures;
            // A fatal check, because the next step reads the first texture.
            ASSERT_EQ(textures.count(), texture ? 1u : 0u) << surface;
            if (texture) {
                EXPECT_THAT(textures[0].texture->getName().c_str(), testing::EndsWith(texture)) << surface;
            }
        }
    }
}

// A texture tied to a material's channel belongs to that material alone, and counts here only if
// the channel is the diffuse one. Its connection to the mesh and the layer, which names it for
// both polygons, must then give nothing to Plain.
TEST_F(FBX6Test, OnlyTheDiffuseChannelGivesTheDiffuseTexture) {
    write("glow.tga", greyTargaFile(2, 2));
    const FBXFile::Records geometry = FBXFile::polygons({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, {0, 1, ~2, 1, 3, ~2},
                                                        {FBXFile::materialSlots({0, 1}),
                                                         {"LayerElementTexture",
                                                          {0},
                                                          {{"MappingInformationType", {"ByPolygon"}},
                                                           {"ReferenceInformationType", {"IndexToDirect"}},
                                                           {"TextureId", {Ints{0, 0}}}}}});
    // The texture is connected to Glow's channel, and to the mesh as well, as exporters of either age do.
    for (const char* channel : {"EmissiveColor", "SpecularColor", "DiffuseColor"}) {
        SCOPED_TRACE(channel);
        const size_t expected = std::string_view(channel) == "DiffuseColor" ? 1 : 0;

        FBXFile twin;
        const auto quad = twin.mesh("Quad", geometry);
        const auto glow = twin.material(quad, "Glow");
        twin.material(quad, "Plain");
        twin.connect(twin.add("Texture", "glow", "", {}, {{"FileName", {"glow.tga"}}}), glow, channel);
        loaded = load(twin.binary());
        ASSERT_TRUE(loaded) << testing::PrintToString(log.lines());
        EXPECT_EQ(loaded->getSurface("Quad:Glow")->material->textures.count(), expected);
        EXPECT_EQ(loaded->getSurface("Quad:Plain")->material->textures.count(), 0u);

        // Without a layer, a texture on the mesh would otherwise go to every material, as the test
        // above shows. Here the channel has to prevail in both cases.
        for (const bool hasLayer : {true, false}) {
            SCOPED_TRACE(hasLayer ? "with a texture layer" : "without");
            FBXFile::Records fbx6Geometry = geometry;
            if (!hasLayer)
                fbx6Geometry.pop_back();
            FBX6File fbx6 = fbx6MeshFile("Quad", fbx6Geometry, "Glow");
            FBXFile::Records& objects = fbx6.sections[1].children;
            FBXFile::Records& connections = fbx6.sections[2].children;
            objects.push_back({"Material", {"Material::Plain", ""}, {{"ShadingModel", {"lambert"}}}});
            connections.push_back({"Connect", {"OO", "Material::Plain", "Model::Quad"}});
            objects.push_back({"Texture", {"Texture::glow", "TextureVideoClip"}, {{"FileName", {"glow.tga"}}}});
            connections.push_back({"Connect", {"OO", "Texture::glow", "Model::Quad"}});
            // "OP" connects to a property, named by the fourth value, while "OO" connects two
            // whole objects.
            connections.push_back({"Connect", {"OP", "Texture::glow", "Material::Glow", channel}});
            const SharedPtr<Model> model = load(fbx6.text());
            ASSERT_TRUE(model) << testing::PrintToString(log.lines());
            EXPECT_EQ(model->getSurface("Quad:Glow")->material->textures.count(), expected);
            EXPECT_EQ(model->getSurface("Quad:Plain")->material->textures.count(), 0u);
        }
    }
}

TEST_F(FBX6Test, KeepsObjectsOfOneName) {
    // Two boxes named alike, each with a material of its own, one at the root and one in a hand. Connections that
    // name them in the same role take them in turn.
    const FBXFile::Records triangle = FBXFile::triangle({FBXFile::materialSlots({0})});
    FBX6File fbx6 = fbx6MeshFile("Box", triangle, "Red");
    FBXFile::Records& objects = fbx6.sections[1].children;
    FBXFile::Records& connections = fbx6.sections[2].children;
    FBXFile::Records second = triangle;
    // Only the copy gets the translation, so the first box stays at the origin.
    second.insert(second.begin(),
                  {"Properties60", {}, {{"Property", {"Lcl Translation", "Lcl Translation", "A+", 0.0, 0.0, 2.0}}}});
    objects.push_back({"Model", {"Model::Box", "Mesh"}, second});
    objects.push_back(
        {"Model",
         {"Model::Hand", "Null"},
         {{"Properties60", {}, {{"Property", {"Lcl Translation", "Lcl Translation", "A+", 5.0, 0.0, 0.0}}}},
          {"TypeFlags", {"Null"}}}});
    objects.push_back({"Material", {"Material::Blue", ""}, {{"ShadingModel", {"lambert"}}}});
    connections.push_back({"Connect", {"OO", "Model::Hand", "Model::Scene"}});
    // "Model::Box" stands here as a child for the second time, so the second box is meant. The
    // next line names it as a parent for the second time, which gives Blue to the same box.
    connections.push_back({"Connect", {"OO", "Model::Box", "Model::Hand"}});
    connections.push_back({"Connect", {"OO", "Material::Blue", "Model::Box"}});

    const SharedPtr<Model> model = load(fbx6.text());
    ASSERT_TRUE(model) << testing::PrintToString(log.lines());
    ASSERT_EQ(model->surfaces.count(), 2u);
    EXPECT_EQ(model->surfaces[0]->name, "Box:Blue");
    EXPECT_EQ(model->surfaces[1]->name, "Box:Red");
    // The hand adds 5 along x and the box its own 2 along z to a corner at the origin. A box taken
    // for the other one would miss one of the two or both.
    EXPECT_VEC3_NEAR(model->surfaces[0]->mesh->positions[0], {5, 0, 2});
    EXPECT_VEC3_NEAR(model->surfaces[1]->mesh->positions[0], {0, 0, 0});
    // Equal names and equal triangles must not make the two boxes share a mesh.
    EXPECT_NE(model->surfaces[0]->mesh, model->surfaces[1]->mesh);
}

// In the text form, quotation marks also enclose the strings, so a mark within a name can't stand
// there as it is. Both forms must still give the same name.
TEST_F(FBX6Test, ReadsANameWithQuotationMarksAsTheBinaryFileHasIt) {
    const FBX6File fbx6 = fbx6MeshFile("The \"Box\"", FBXFile::triangle({FBXFile::materialSlots({0})}), "Red \"1\"");
    for (const std::string& bytes : {fbx6.text(), fbx6.binary()}) {
        const SharedPtr<Model> model = load(bytes);
        ASSERT_TRUE(model) << testing::PrintToString(log.lines());
        ASSERT_EQ(model->surfaces.count(), 1u);
        EXPECT_EQ(model->surfaces[0]->name, "The \"Box\":Red \"1\"");
    }
}

TEST_F(FBX6Test, ATakeNamesBonesOfOneNameInTurn) {
    using Record = FBXFile::Record;
    FBX6File fbx6 = fbx6MeshFile("Body", {});
    // Builds a take's entry for a bone, with a single key that moves it by x at time 0. The y and
    // z channels are left out and are expected to read as 0.
    const auto slide = [](double x) {
        const Record key{"Channel", {"X"}, {{"Default", {0.0}}, {"KeyCount", {1}}, {"Key", {int64_t{0}, x, 'L'}}}};
        return Record{"Model", {"Model::Bone"}, {{"Channel", {"Transform"}, {{"Channel", {"T"}, {key}}}}}};
    };
    // The two bones differ only in their order, which is all that a take's entries can go by.
    for (int i = 0; i < 2; ++i) {
        fbx6.sections[1].children.push_back({"Model", {"Model::Bone", "Limb"}, {{"TypeFlags", {"Skeleton"}}}});
        fbx6.sections[2].children.push_back({"Connect", {"OO", "Model::Bone", "Model::Scene"}});
    }
    fbx6.sections.push_back(
        {"Takes", {}, {{"Take", {"Walk"}, {{"LocalTime", {int64_t{0}, FBXFile::SECOND}}, slide(1), slide(2)}}}});

    const SharedPtr<Model> model = load(fbx6.text());
    ASSERT_TRUE(model) << testing::PrintToString(log.lines());
    ASSERT_EQ(model->bindPoses.count(), 2u);
    const ModelKeyFrame& frame = *dynamic_cast<ModelAnimation&>(**model->animations.get("Walk")).getFrame(0);
    ASSERT_EQ(frame.transforms.count(), 2u);
    // The first entry belongs to the first bone and the second to the second. If both went to one
    // bone, the positions 1 and 2 could not both appear.
    EXPECT_VEC3_NEAR(frame.find(0)->get_position(), {1, 0, 0});
    EXPECT_VEC3_NEAR(frame.find(1)->get_position(), {2, 0, 0});
}

// Each file lacks one thing only, so the single line in the log has to name that very reason.
TEST_F(FBX6Test, RefusesAFileWithoutObjectsOrConnections) {
    FBX6File withoutObjects = fbx6MeshFile("Grid", {});
    withoutObjects.sections.erase(withoutObjects.sections.begin() + 1);
    FBX6File withoutConnections = fbx6MeshFile("Grid", {});
    withoutConnections.sections.pop_back();
    FBX6File tooOld = fbx6MeshFile("Grid", {});
    // The version stands in two places, in this field and in the first record of the first
    // section, and both are changed so that they agree.
    tooOld.version = 5800;
    tooOld.sections[0].children[0].values[0] = 5800;
    for (const auto& [bytes, reason] : {std::pair{withoutObjects.text(), "no Objects section"},
                                        {withoutConnections.binary(), "no Connections section"},
                                        {tooOld.text(), "FBX version 5800 is not supported"}}) {
        EXPECT_FALSE(load(bytes));
        // The list must match as a whole, so a second message from the same load would fail the
        // test as well.
        EXPECT_THAT(log.lines(), ElementsAre(HasSubstr(reason)));
    }
}

} // namespace
} // namespace Zorvik::Test

/*
 * Checks FBX import from bytes to finished model: equal results across encodings, axis and unit
 * conversion, node transforms, refusal of damaged files, and sharing of cached meshes. Most tests
 * build a scene in `file` and load it through the fixture, which swaps in a new pool each time.
 * The transform tests follow one known point through place(), which empties `file` afterwards. The
 * refusal test instead edits serialized bytes and reads the reason from the log.
 */
#include "FBXFixture.h"
#include "loaders/fbx/FBXLoader.h"
#include "support/AssimpReference.h"

#include <sstream>

namespace Zorvik::Test {
namespace {

class FBXImportTest : public FBXFixture {
protected:
    /// Where the point (1, 2, 3) of a mesh ends up.
    Vector3 place(const FBXFile::Properties& properties, FBXFile::Id parent = ROOT) {
        // The last corner of a polygon is stored as its complement, so ~2, which is -3, closes the
        // triangle 0, 1, 2.
        file.mesh("Probe", FBXFile::polygons({1, 2, 3, 0, 0, 0, 1, 0, 0}, {0, 1, ~2}), parent, properties);
        const Vector3 position = model().getSurface("Probe")->mesh->positions[0];
        // Keeps one case from leaking into the next. Settings, templates and parent nodes go too,
        // so they must be set again before each call.
        file = {};
        return position;
    }
};

// Changes the first occurrence only. If `from` is absent, find gives npos and replace throws
// std::out_of_range, so a pattern that no longer matches cannot pass unnoticed.
std::string replaced(std::string text, std::string_view from, std::string_view to) {
    return text.replace(text.find(from), from.size(), to);
}

/// Ends a line within each array with a comment.
std::string withComments(std::string text) {
    constexpr std::string_view COMMENT = " ; a comment, with } and {\n";
    // Each insertion lands just after the first comma of an array, and the search resumes from
    // there. The comment holds no array start itself, so the loop moves on to the next array.
    for (size_t at = 0; (at = text.find("\na: ", at)) != text.npos;)
        text.insert(at = text.find(',', at) + 1, COMMENT);
    return text;
}

TEST_F(FBXImportTest, EveryEncodingGivesTheSameModel) {
    file = assortedFBXFile();
    // Written before the first load so that the material can find its texture.
    write("skin.tga", greyTargaFile(2, 2));
    const SharedPtr<Model> reference = load(file.binary());
    for (const std::string& bytes :
         {file.text(), "\xEF\xBB\xBF" + file.text(), withComments(file.text()), file.binary(7400, false),
          file.binary(7400), file.binary(7700), file.binary(7400, {.compress = false, .bigEndian = true}),
          file.binary(7500, {.bigEndian = true})}) {
        const SharedPtr<Model> model = load(bytes);
        ASSERT_TRUE(model) << log.lines().back();
        expectSameModel(*model, *reference);
        // Fixed expectations follow the comparison, because a part lost in every encoding would
        // still leave the models equal.
        expectSameGeometry(summarize(*model), {3, 3.0, AABox({0, 0, 0}, {2, 2, 0})});
        EXPECT_EQ(model->surfaces[0]->name, "Body:Skin");
        EXPECT_EQ(model->surfaces[0]->material->textures.count(), 1u);
        EXPECT_EQ(model->bindPoses.count(), 2u);
        EXPECT_EQ(model->shapes.count(), 1u);
        EXPECT_TRUE(model->getLocator("Foot"));
        EXPECT_TRUE(model->animations.contains("Kick"));
    }
}

TEST_F(FBXImportTest, ConvertsAxesAndUnit) {
    // With these settings y is up and 100 units make one: (1, 102, 3) shrinks to (0.01, 1.02,
    // 0.03) and turns into (x, -z, y).
    file.setSettings({});
    EXPECT_VEC3_NEAR(place({{"Lcl Translation", {0, 100, 0}}}), Vector3(0.01, -0.03, 1.02));
    // The previous place() dropped the settings, and without them the point stays as it is.
    EXPECT_VEC3_NEAR(place({}), Vector3(1, 2, 3));
    // Factor 200 doubles the point to (2, 4, 6). Its x becomes up, its y is negated into x, and
    // its z is negated into y.
    file.setSettings({{"UpAxis", {0}}, {"CoordAxis", {1}}, {"CoordAxisSign", {-1}}, {"UnitScaleFactor", {200}}});
    EXPECT_VEC3_NEAR(place({}), Vector3(-4, -6, 2));
}

TEST_F(FBXImportTest, PlacesNodes) {
    // Takes (x, y, z) to (-y, x, z).
    const FBXFile::Property quarterAboutZ = {"Lcl Rotation", {0, 0, 90}};
    const FBXFile::Property doubled = {"Lcl Scaling", {2, 2, 2}};
    const FBXFile::Property active = {"RotationActive", {1}};
    // Expected places of (1, 2, 3). In the first case scaling gives (2, 2, 3), the quarter turn
    // (-2, 2, 3) and the translation (8, 2, 3), so the order is scale, rotate, translate.
    // PreRotation acts after the node's own rotation, while PostRotation acts before it and
    // inverted: (1, 3, -2), then (-3, 1, -2). A rotation pivot is subtracted before the turn and
    // added back after it: (0, 2, 3), (-2, 0, 3), (-1, 0, 3), and the offset lifts z to 8.
    const std::pair<FBXFile::Properties, Vector3> cases[] = {
        {{{"Lcl Translation", {10, 0, 0}}, quarterAboutZ, {"Lcl Scaling", {2, 1, 1}}}, {8, 2, 3}},
        {{{"Lcl Rotation", {90, 90, 0}}}, {2, -3, -1}},
        {{{"Lcl Rotation", {90, 90, 0}}, {"RotationOrder", {5}}, active}, {3, 1, 2}},
        {{{"Lcl Rotation", {0, 90, 90}}, {"RotationOrder", {1}}, active}, {3, 1, 2}},
        {{quarterAboutZ, {"PreRotation", {90, 0, 0}}, active}, {-2, -3, 1}},
        {{quarterAboutZ, {"PostRotation", {90, 0, 0}}, active}, {-3, 1, -2}},
        {{quarterAboutZ, {"RotationPivot", {1, 0, 0}}, {"RotationOffset", {0, 0, 5}}}, {-1, 0, 8}},
        {{quarterAboutZ, doubled, {"ScalingPivot", {1, 1, 1}}, {"ScalingOffset", {1, 0, 0}}}, {-3, 2, 5}},
        {{doubled, {"GeometricTranslation", {1, 0, 0}}, {"GeometricRotation", {0, 0, 90}}}, {-2, 2, 6}},
        {{{"Lcl Scaling", {1, -1, 1}}}, {1, -2, 3}},
        {{quarterAboutZ, {"Lcl Scaling", {1, 1, 0}}}, {-2, 1, 0}},
    };
    for (const auto& [properties, expected] : cases)
        EXPECT_VEC3_NEAR(place(properties), expected);

    // A geometric translation moves only the node's own mesh, so the child is spared the 100: (2,
    // 2, 3) doubled is (4, 4, 6).
    const auto parent = file.node("", "", ROOT, {doubled, {"GeometricTranslation", {100, 0, 0}}});
    EXPECT_VEC3_NEAR(place({{"Lcl Translation", {1, 0, 0}}}, parent), Vector3(4, 4, 6));

    // A template supplies defaults: the scaling is inherited, while the node's own translation of
    // 1 replaces the 100.
    file.addTemplate("Model", "FbxNode", {doubled, {"Lcl Translation", {100, 0, 0}}});
    EXPECT_VEC3_NEAR(place({{"Lcl Translation", {1, 0, 0}}}), Vector3(3, 4, 6));
}

TEST_F(FBXImportTest, RefusesABadFileWithItsReason) {
    file.mesh("Body", FBXFile::triangle());
    const std::string text = file.text();
    // A binary array of doubles starts with 'd', its element count and its encoding, 0 for raw or
    // 1 for deflated. The triangle's nine coordinates give the count 9.
    const std::string nineRaw = 'd' + littleEndian(9u, 0u);
    const std::string nineDeflated = 'd' + littleEndian(9u, 1u);

    FBXFile cyclic;
    cyclic.connect(cyclic.node("", "A", 2), cyclic.node("", "B", 1));
    FBXFile deep;
    // Each node becomes the parent of the next, until an id reaches 2000.
    for (FBXFile::Id parent = ROOT; parent < 2000;)
        parent = deep.node("", "", parent);
    FBXFile::Record nest{"A"};
    std::string nestedText;
    for (int i = 0; i < 100; ++i)
        nest = {"A", {}, {nest}};
    // No brace is ever closed, so the depth limit has to stop the parser before it reaches the end
    // of the text.
    for (int i = 0; i < 100'000; ++i)
        nestedText += "A: {";
    FBXFile nested;
    nested.add("Model", "", "", {}, {nest});
    FBXFile flat;
    // Up is moved to x while the sideways axis keeps its default, also x, so the axes no longer
    // span space.
    flat.setSettings({{"UpAxis", {0}}});

    // Each file is paired with a part of its expected message. Control point 3 is out of range
    // because a triangle has 0 to 2. A count of 8 announces 64 bytes where nine doubles inflate to
    // 72.
    const std::pair<std::string, const char*> cases[] = {
        {"", "neither FBX"},
        {file.binary(5800), "FBX version 5800 is not supported"},
        {replaced(text, "7400", "8000"), "FBX version 8000 is not supported"},
        {file.binary().substr(0, 300), "bad length"},
        {text.substr(0, text.size() - 3), "cut short"},
        {text.substr(0, text.find("Connections")), "no Connections"},
        {replaced(text, "0,1,-3", "0,3,-3"), "control point 3"},
        {replaced(text, "0,1,-3", "0,x,-3"), "not a number"},
        {replaced(text, "*9", "*10"), "not as long as it says"},
        {replaced(text, "*9", "*2000000000"), "bad length"},
        {replaced(file.binary(7400, false), nineRaw, 'd' + littleEndian(10u, 0u)), "bad length"},
        {replaced(file.binary(), nineDeflated, 'd' + littleEndian(1u << 30, 1u)), "bad length"},
        {replaced(file.binary(), nineDeflated, 'd' + littleEndian(8u, 1u)), "not as long as it says"},
        {replaced(file.binary(7400, false), nineRaw, nineDeflated), "compressed array is damaged"},
        {cyclic.binary(), "cycle"},
        {deep.binary(), "nested too deeply"},
        {nested.binary(), "nested too deeply"},
        {nestedText, "nested too deeply"},
        {flat.binary(), "axes"},
        {"<COLLADA><asset", ""},
    };
    for (const auto& [bytes, reason] : cases) {
        EXPECT_FALSE(load(bytes)) << reason;
        // Exactly one line may be logged, so a failure must not be reported twice.
        EXPECT_THAT(log.lines(),
                    ElementsAre(testing::AllOf(testing::StartsWith("WARNING - Failed to initialize fbxImporter: "),
                                               HasSubstr(reason))));
    }
}

TEST_F(FBXImportTest, LoaderKeepsItsErrorAndCachesItsModel) {
    // The loader is given this very pool. The fixture's load() and model() would replace it, so
    // the test calls getModel() directly.
    FBXLoader loader(pool.get());
    std::istringstream unused;
    EXPECT_FALSE(loader.load(unused, "missing.fbx"));
    EXPECT_EQ(loader.getErrorText(), "Failed to initialize fbxImporter: Unable to open missing.fbx");

    // The format is told by the content, and the name is found as any asset's is.
    file.mesh("Body", FBXFile::triangle());
    write("Models/a.dae", file.text());
    const SharedPtr<Model> first = pool->getModel("models\\A.dae");
    ASSERT_TRUE(first);
    // The stream is empty, so the model must come from the name. Comparing the mesh handles shows
    // that the mesh is shared with the first load.
    const auto second = staticCast<Model>(loader.load(unused, "models/A.dae"));
    EXPECT_EQ(second->surfaces[0]->mesh, first->surfaces[0]->mesh);
}

} // namespace
} // namespace Zorvik::Test

#include "FBXFixture.h"
#include "core/shapes/Convex.h"
#include "loaders/fbx/LoadBudget.h"
#include "scene/Level.h"
#include "scene/Scene.h"

#include <chrono>
#include <cmath>

// Files in which many objects share one large thing, so that the cost of loading could be the product of the two.

namespace Zorvik::Test {
namespace {

class FBXCostTest : public FBXFixture {
protected:
    void showAgain(FBXFile::Id meshNode, int times, const char* name = "") {
        for (int i = 0; i < times; ++i)
            file.connect(meshNode + 1, file.node("", name));
    }

    void expectRefusal(const char* reason) {
        EXPECT_FALSE(load(file.binary()));
        EXPECT_THAT(log.warnings(), testing::Contains(HasSubstr(reason)));
    }
};

void repeatLine(std::string& text, std::string_view beginning, int count) {
    const size_t start = text.find(beginning);
    const std::string line = text.substr(start, text.find('\n', start) + 1 - start);
    std::string copies;
    for (int i = 1; i < count; ++i)
        copies += line;
    text.insert(start, copies);
}

TEST_F(FBXCostTest, RefusesCopiesThatTheFileSizeCannotAccountFor) {
    showAgain(file.mesh("", FBXFile::polygons(Reals(300'000), {0, 1, ~2})), 100);
    expectRefusal("more work");

    file = {};
    const auto body = file.mesh("", FBXFile::triangle());
    file.cluster(file.skin(body), file.bone("Bone"), Ints(100'000), Reals(100'000));
    EXPECT_EQ(model().surfaces.count(), 1u);
    showAgain(body, 100);
    expectRefusal("more work");
}

// Within what the file's size allows, each node that shows a mesh builds a copy of its own, and cuts its polygons
// again.
TEST_F(FBXCostTest, RefusesCopiesThatTheLoadCannotAffordToBuild) {
    Ints zigzag;
    for (int i = 0; i < 32'765; ++i)
        zigzag.push_back(i % 10);
    zigzag.back() = ~zigzag.back();
    Ints triangles;
    for (int i = 0; i < 10'000; ++i)
        triangles.insert(triangles.end(), {0, 1, ~2});
    Reals points;
    for (int i = 0; i < 10; ++i)
        points.insert(points.end(), {double(i), double(i % 2), 0.0});

    // The polygons are refused at the second copy, the triangles only once their copies have taken the memory.
    const std::tuple<Ints, int, std::chrono::milliseconds, const char*> cases[] = {
        {zigzag, 300, std::chrono::seconds(3),
         "Cutting the polygons into triangles takes more work than a file of this size can account for"},
        {triangles, 1000, LoadBudget::TIME, "Loading the file needs more than 320 MiB"},
    };
    for (const auto& [corners, copies, time, reason] : cases) {
        SCOPED_TRACE(reason);
        file = {};
        showAgain(file.mesh("", FBXFile::polygons(points, corners)), copies);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(load(file.binary(7400, false)));
        EXPECT_LT(std::chrono::steady_clock::now() - start, time);
        EXPECT_THAT(log.warnings(), testing::Contains(HasSubstr(reason)));
    }
}

// A model named as a texture would be imported only to be refused, and a texture that fails could fail slowly.
TEST_F(FBXCostTest, TexturesComeOnlyFromImagesAndFailOnceInALoad) {
    FBXFile other;
    other.mesh("Other", FBXFile::triangle());
    const String otherPath = write("other.fbx", other.binary());
    const String missingPath = "absent.png";
    const auto body = file.mesh("Body", FBXFile::triangle());
    for (int i = 0; i < 200; ++i)
        file.texture(file.material(body, "M" + std::to_string(i)), (i % 2 ? otherPath : missingPath).c_str());

    EXPECT_EQ(model().surfaces.count(), 1u);
    EXPECT_EQ(log.count(concat("ResourcePool:", otherPath, ": Requested resource is not a texture")), 1);
    EXPECT_EQ(log.count("ResourcePool: couldn't open file:" + missingPath), 1);
    EXPECT_FALSE(pool->hasResource(otherPath));

    // The next load tries again.
    log.clear();
    EXPECT_TRUE(pool->getModel(write("b.fbx", file.binary())));
    EXPECT_EQ(log.count("ResourcePool: couldn't open file:" + missingPath), 1);
}

TEST_F(FBXCostTest, RefusesDeepCamerasUnderCountlessLayers) {
    const auto stack = file.stack("Take", 0, 0);
    FBXFile::Id tip = ROOT;
    for (int i = 0; i < 1000; ++i) {
        file.layer(stack);
        tip = file.node("", "", tip);
    }
    file.node("Camera", "", tip);
    EXPECT_TRUE(load(file.binary()));
    for (int i = 0; i < 200; ++i)
        file.connect(tip, file.node("Camera", ""), "LookAtProperty");
    expectRefusal("more work");
}

TEST_F(FBXCostTest, HullsShareOneBudget) {
    // A fan whose triangles all face ways of their own, each compared with all those before it.
    Reals points = {0, 0, 0, 1, 0, 0};
    Ints corners;
    for (int i = 0; i < 10'000; ++i) {
        points.insert(points.end(), {std::cos(i * 0.001), std::sin(i * 0.001), 1.0});
        corners.insert(corners.end(), {0, 1, ~(i + 2)});
    }
    const auto hull = file.mesh("ZCX_First", FBXFile::polygons(points, corners));
    EXPECT_EQ(model().shapes.count(), 1u);

    // The model, and a level, do without the one hull that doesn't fit.
    showAgain(hull, 1, "ZCX_Second");
    file.mesh("ZCX_Small", FBXFile::triangle());
    const auto& shapes = model().shapes;
    ASSERT_EQ(shapes.count(), 2u);
    EXPECT_EQ(dynamic_cast<Convex&>(*shapes[1]).getWorldVertices().count(), 3u);
    EXPECT_THAT(log.warnings(), ElementsAre(testing::EndsWith("ZCX_Second")));

    log.clear();
    const auto scene = makeShared<Scene>();
    EXPECT_TRUE(makeShared<Level>(scene.get())->Load("a.fbx"));
    EXPECT_THAT(log.warnings(), ElementsAre(testing::EndsWith("ZCX_Second")));
}

TEST_F(FBXCostTest, SharedNamesAndPathsAreBounded) {
    const auto body = file.mesh("Body", FBXFile::triangle({FBXFile::materialSlots({0})}));
    file.texture(file.material(body, std::string(1024, 'm')), std::string(100'000, 't') + ".tga");
    EXPECT_EQ(model().surfaces[0]->name, "Body:" + String(std::string(1024, 'm')));
    EXPECT_THAT(log.lines(),
                testing::AllOf(testing::Not(testing::IsEmpty()), testing::Each(testing::SizeIs(testing::Lt(10'000u)))));

    file.material(body, std::string(1025, 'm'));
    expectRefusal("longer than 1024 bytes");
}

// Going through these lists once for each node would take minutes.
TEST_F(FBXCostTest, LoadsLongListsThatManyNodesShare) {
    constexpr int LIST_LENGTH = 200'000;
    constexpr int NODE_COUNT = 20'000;

    file.addTemplate("Model", "FbxNode",
                     {{"Unused", {0}}, {"Lcl Translation", {7, 0, 0}}, {"Lcl Translation", {8, 0, 0}}});
    const auto body = file.mesh("Body", FBXFile::triangle({FBXFile::materialSlots({LIST_LENGTH})}));
    const auto unused = file.material(body, "First");
    file.material(body, "Last");
    showAgain(body, NODE_COUNT);
    std::string text = file.text();
    repeatLine(text, "P: \"Unused\"", LIST_LENGTH);
    repeatLine(text, concat("C: \"OO\", ", unused, ","), LIST_LENGTH);

    loaded = load(text);
    ASSERT_TRUE(loaded);
    const SharedPtr<Surface> surface = loaded->getSurface("Body:Last");
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->mesh->positions[0], Vector3(7, 0, 0));
}

} // namespace
} // namespace Zorvik::Test

/*
 * Builds small FBX scenes in the fixture's `file`, loads them and checks which nodes become bones,
 * where their bind poses lie and how meshes and locators are tied to them. A scene has to be
 * complete before model() is called, since that call loads it. The expected positions follow from
 * adding up the local transforms and cluster positions given in each test.
 */
#include "FBXFixture.h"

namespace Zorvik::Test {
namespace {

using FBXSkinTest = FBXFixture;

// The place is relative to the parent node, not to the scene.
FBXFile::Properties at(double x, double y, double z) {
    return {{"Lcl Translation", {x, y, z}}};
}

// Foot is created after the second Twin but numbered before it, because the order follows the
// hierarchy. The shared name Twin does not merge the two bones. Null nodes are passed through
// without a number, while the bone below NoAttribute is not counted at all.
TEST_F(FBXSkinTest, NumbersBonesDepthFirstAndPosesThem) {
    // No cluster names Hip and no bone is above it, so its pose stays at the origin whatever its
    // own translation is.
    const auto hip = file.bone("Hip", file.node("Null", "Rig"), at(7, 7, 7));
    const auto knee = file.bone("Twin", hip, at(7, 7, 7));
    const auto spine = file.bone("Twin", file.node("Null", "Between", hip), at(0, 0, 1));
    file.bone("Foot", knee, at(0, 0, -1));
    file.bone("Hidden", file.node("", "NoAttribute", spine));
    const auto body = file.mesh("Body", FBXFile::triangle(), ROOT, at(10, 0, 0));
    const auto skin = file.skin(body);
    // Of two clusters for one bone the later one counts: the mesh at (10, 0, 0) plus (0, 2, 0)
    // gives (10, 2, 0), not (15, 5, 5). Foot has no cluster and adds its (0, 0, -1) to that. The
    // cluster that links the mesh itself adds no bone.
    file.cluster(skin, knee, {}, {}, {5, 5, 5});
    file.cluster(skin, knee, {}, {}, {0, 2, 0});
    file.cluster(skin, body, {}, {}, {9, 9, 9});

    const auto& poses = model().bindPoses;
    const std::tuple<const char*, uint32_t, Vector3> expected[] = {{"Hip", zBindPose::NO_PARENT, {0, 0, 0}},
                                                                   {"Twin", 0, {10, 2, 0}},
                                                                   {"Foot", 1, {10, 2, -1}},
                                                                   {"Twin", 0, {0, 0, 1}}};
    ASSERT_EQ(poses.count(), 4u);
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(std::tuple(poses[i].name, poses[i].parent, poses[i].transform.get_position()), expected[i]);
}

// The bones form one chain, each the child of the one before. The limit is inclusive, and one bone
// more fails the whole load instead of being cut off.
TEST_F(FBXSkinTest, TakesAtMost256Bones) {
    FBXFile::Id last = ROOT;
    for (int i = 0; i < 256; ++i)
        last = file.bone("Bone" + std::to_string(i), last);
    EXPECT_EQ(model().bindPoses.count(), 256u);

    file.bone("OneMore", last);
    EXPECT_FALSE(load(file.binary()));
    EXPECT_THAT(log.warnings(), ElementsAre("Failed to read model: Unable to read bind pose, maximum supported bone "
                                            "count: 256 current bone count: 257"));
}

TEST_F(FBXSkinTest, KeepsTheFourStrongestWeightsAlsoOnSplitVertices) {
    // The second triangle puts control point 0 on a seam and control point 1 on a crease.
    const auto body = file.mesh(
        "Body", FBXFile::polygons({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 1, ~2, 0, 1, ~3},
                                  {FBXFile::element("UV", "ByPolygonVertex", Reals{0, 0, 1, 1}, {0, 0, 0, 1, 0, 0})}));
    const auto skin = file.skin(body);
    // These become bones 0 to 5, all pulling at control point 0.
    for (const double weight : {0.05, 0.5, 0.2, 0.1, 0.15, 0.01})
        file.cluster(skin, file.bone(std::to_string(weight)), {0}, {weight});
    // Indexes 4 and -1 lie outside the four control points, and 3 has no weight to go with it, so
    // only point 1 is bound here. Index 4 must not reach vertex 4, which is a split copy of point
    // 0.
    file.cluster(skin, file.bone("Last"), {1, 4, -1, 3}, {0.3, 1, 1});
    file.cluster(skin, file.node("Null", "NoBone"), {2}, {0.5});
    file.cluster(skin, 12345, {3}, {1});

    const Surface& surface = *model().surfaces[0];
    const Mesh& mesh = *surface.mesh;
    EXPECT_EQ(surface.material->get_type(), MT_SKIN);
    // The copies of control points 0 and 1 are appended as vertices 4 and 5, after the four
    // original points.
    ASSERT_THAT(mesh.indices, ElementsAre(0, 1, 2, 4, 5, 3));
    const auto bonesOf = [&](uint32_t vertex) {
        return Array<uint32_t>(mesh.boneIndices.span().subspan(4 * vertex, 4));
    };
    for (const uint32_t vertex : {0, 4}) {
        // 0.15 takes the slot of 0.05, the weakest of the first four, and 0.01 finds no weaker
        // one. The four left add up to 0.95 and are scaled to a sum of 1.
        EXPECT_VEC4_NEAR(mesh.boneWeights[vertex], Vector4(0.15, 0.5, 0.2, 0.1) / 0.95f);
        EXPECT_THAT(bonesOf(vertex), ElementsAre(4, 1, 2, 3));
    }
    // A single weight of 0.3 becomes 1. Point 2, bound to a Null, ends with full weight on bone 0,
    // and point 3 ends with no weight.
    for (const auto& [vertex, bone, weight] : {std::tuple{1u, 6u, 1.0f}, {5, 6, 1.0f}, {2, 0, 1.0f}, {3, 0, 0.0f}}) {
        EXPECT_EQ(mesh.boneWeights[vertex], Vector4(weight, 0, 0, 0));
        EXPECT_THAT(bonesOf(vertex), ElementsAre(bone, 0, 0, 0));
    }
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(FBXSkinTest, AMeshWithoutSkinHangsFromItsNearestBone) {
    const auto hand = file.bone("Hand", file.bone("Arm"), at(0, 0, 5));
    const auto upper =
        file.node("Null", "A", hand, {{"Lcl Rotation", {0, 0, 90}}, {"GeometricTranslation", {9, 9, 9}}});
    const auto lower = file.node("Null", "B", upper, at(1, 0, 0));
    file.mesh("Sword", FBXFile::triangle(), lower, at(0, 2, 0));

    const Surface& surface = *model().surfaces[0];
    // The second corner (1, 0, 0) plus Sword's (0, 2, 0) and B's (1, 0, 0) is (2, 2, 0). A turns
    // that to (-2, 2, 0) and Hand lifts it by 5. The geometric translation of A applies to A alone
    // and is not passed down.
    EXPECT_VEC3_NEAR(surface.mesh->positions[1], Vector3(-2, 2, 5));
    EXPECT_THAT(surface.mesh->boneWeights, testing::Each(Vector4(1, 0, 0, 0)));
    // Slot 8 is the first of vertex 2, and Hand is bone 1 after Arm.
    EXPECT_EQ(surface.mesh->boneIndices[8], 1u);
    EXPECT_EQ(surface.material->get_type(), MT_SKIN);
}

// Being linked by a cluster does not make Holder a bone. Sword therefore gets no weights, and
// Holder's translation goes into its positions.
TEST_F(FBXSkinTest, ANodeThatIsNoBoneAttachesNoMesh) {
    const auto holder = file.node("Null", "Holder", ROOT, at(1, 0, 0));
    file.cluster(file.skin(file.mesh("Body", FBXFile::triangle())), holder, {0}, {1});
    file.mesh("Sword", FBXFile::triangle(), holder);

    const Mesh& sword = *model().getSurface("Sword")->mesh;
    EXPECT_TRUE(sword.boneWeights.isEmpty());
    EXPECT_EQ(sword.positions[0], Vector3::UNIT_X);
    EXPECT_TRUE(log.isEmpty());
}

// The prefix ZLOC_ is case-sensitive and is cut from the name. A mesh can be a locator too, and
// then neither it nor the mesh below it becomes a surface.
TEST_F(FBXSkinTest, LocatorsAreRelativeOnlyToABone) {
    file.node("", "ZLOC_Hand", file.bone("Arm", ROOT, at(5, 0, 0)), at(0, 1, 0));
    const auto door = file.mesh("ZLOC_Door", FBXFile::triangle(), file.node("", "", ROOT, at(5, 0, 0)), at(0, 1, 0));
    file.mesh("Marker", FBXFile::triangle(), door);
    file.node("", "zloc_Not");

    const auto& locators = model().locators;
    ASSERT_EQ(locators.count(), 2u);
    const auto describe = [](const Locator& l) { return std::tuple(l.get_name(), l.boneName, l.get_position()); };
    // Without a bone above, the name stays empty and the position is that in the model: (5, 0, 0)
    // + (0, 1, 0). Below Arm only the local (0, 1, 0) is kept.
    EXPECT_EQ(describe(*locators[0]), std::tuple("Door", "", Vector3(5, 1, 0)));
    EXPECT_EQ(describe(*locators[1]), std::tuple("Hand", "Arm", Vector3(0, 1, 0)));
    EXPECT_TRUE(loaded->surfaces.isEmpty());
}

} // namespace
} // namespace Zorvik::Test

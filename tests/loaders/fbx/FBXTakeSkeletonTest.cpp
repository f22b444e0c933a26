#include "FBXFixture.h"
#include "animation/Animator.h"
#include "animation/Skeleton.h"
#include "scene/Object.h"
#include "scene/Scene.h"

#include <numbers>

// Where the skeleton puts its bones while a take plays: the nodes in between and above them, their keys, and what
// the bones' poses place by themselves. Every take here holds one pose throughout, worked out by hand.

namespace Zorvik::Test {
namespace {

constexpr float QUARTER = std::numbers::pi_v<float> / 2;

const Quaternion AROUND_Z(Vector3::UNIT_Z, QUARTER);
const Quaternion HALF_AROUND_Z(Vector3::UNIT_Z, 2 * QUARTER);

FBXFile::Properties at(double x, double y, double z) {
    return {{"Lcl Translation", {x, y, z}}};
}

class FBXTakeSkeletonTest : public FBXFixture {
protected:
    /// Loads `file` and plays its take Walk for half a second on an object at the origin.
    Skeleton& play() {
        model();
        object = makeShared<Object>();
        object->set_model(loaded.get());
        object->set_animator(new Animator);
        scene = makeShared<Scene>();
        scene->add(object.get());
        object->get_animator()->play(loaded->animations.get("Walk")->get(), false);
        scene->update(500.0f);
        return *object->get_skeleton();
    }

    [[nodiscard]] const Transform& placeOf(const char* bone) const {
        return object->get_skeleton()->getBone(String(bone))->get_xForm();
    }

    /// Whether the take gives the bone entries, which it needs only where its pose would misplace it.
    [[nodiscard]] bool hasEntries(const char* bone) const {
        auto& walk = dynamic_cast<ModelAnimation&>(**loaded->animations.get("Walk"));
        return walk.getFrame(15)->find(object->get_skeleton()->getBone(String(bone))->getIndex());
    }

    /// Where the skinning matrix of the bone takes a point of the model at rest.
    [[nodiscard]] Vector3 skinned(const char* bone, const Vector3& point) const {
        const Skeleton& skeleton = *object->get_skeleton();
        const Vector4 moved =
            skeleton.getBoneMatrices()[skeleton.getBone(String(bone))->getIndex()] * Vector4(point, 1);
        return {moved.x, moved.y, moved.z};
    }

    SharedPtr<Scene> scene;
    SharedPtr<Object> object;
};

// A rig that squashes its joints along their length: Root > J1 (turned 90 degrees about Z, its scaling X keyed at 0.5)
// > J2 (at (1, 0, 0), no keys, inheriting the whole transform or, type 2, all but J1's own scaling). A mesh is bound to
// each where it is at rest: J1 at the origin and J2 at (0, 1, 0), both turned, so that their X axes are the model's Y.
// By hand, J1 is R90 diag(0.5, 1, 1) and J2 at R90 (0.5, 0, 0) = (0, 0.5, 0). J1 takes (0, 1, 0), one along its length,
// to (0, 0.5, 0) and leaves (1, 0, 0) where it is. J2 takes (0, 2, 0) to (0, 0.5, 0) + R90 diag(0.5, 1, 1) (1, 0, 0) =
// (0, 1, 0), or without J1's scaling to (0, 1.5, 0), and (1, 1, 0) to (1, 0.5, 0).
TEST_F(FBXTakeSkeletonTest, AJointSquashedAlongItsLengthSquashesItsMeshAlongIt) {
    for (const int inheritType : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "type " << inheritType);
        file = {};
        const auto j1 = file.bone("J1", ROOT, {{"Lcl Rotation", {0, 0, 90}}});
        const auto j2 = file.bone("J2", j1, {{"Lcl Translation", {1, 0, 0}}, {"InheritType", {double(inheritType)}}});
        const auto skin = file.skin(file.mesh("Body", FBXFile::triangle()));
        // Without a transform of its own, a cluster is bound where its bone is at rest.
        for (const auto& [link, points] : {std::pair{j1, Ints{0}}, {j2, Ints{1, 2}}}) {
            const auto cluster = file.add("Deformer", "", "Cluster", {},
                                          {{"Indexes", {points}}, {"Weights", {Reals(points.size(), 1.0)}}});
            file.connect(cluster, skin);
            file.connect(link, cluster);
        }
        file.animate(file.layer(file.stack("Walk", 0, 1)), j1, "Lcl Scaling", 'X', {{0}, {0.5f}});
        play();

        EXPECT_VEC3_NEAR(skinned("J1", {0, 1, 0}), Vector3(0, 0.5f, 0));
        EXPECT_VEC3_NEAR(skinned("J1", {1, 0, 0}), Vector3(1, 0, 0));
        EXPECT_VEC3_NEAR(skinned("J2", {0, 2, 0}), Vector3(0, inheritType == 2 ? 1.5f : 1.0f, 0));
        EXPECT_VEC3_NEAR(skinned("J2", {1, 1, 0}), Vector3(1, 0.5f, 0));
    }
}

// Root > A (at (1, 0, 0)) > N, a Null (at (1, 0, 0) in A, turned 90 degrees about Z) > B (at (1, 0, 0) in N) > C (at
// (1, 0, 0) in B). While the take plays A and N are each turned 90 degrees about Z, by a key on A or on N. By hand:
// N is at (1, 0, 0) + R90 (1, 0, 0) = (1, 1, 0), turned 180 degrees; B at (1, 1, 0) + R180 (1, 0, 0) = (0, 1, 0); C at
// (0, 1, 0) + R180 (1, 0, 0) = (-1, 1, 0), both turned 180 degrees. No skin names the bones, so the poses of B and C
// lie at (1, 0, 0) and (2, 0, 0) under A's at the origin: C's pose under B's is where C is, and it needs no entries.
TEST_F(FBXTakeSkeletonTest, ANodeBetweenBonesMovesTheBonesBelowIt) {
    const struct {
        const char* keys;
        bool keyOnB; ///< A key at its rest value, 0.
    } cases[] = {{"on A and B", true}, {"on A", false}, {"on N", false}};
    for (const auto& [keys, keyOnB] : cases) {
        SCOPED_TRACE(keys);
        const bool keyOnN = std::string_view(keys) == "on N";
        file = {};
        FBXFile::Properties aPlace = at(1, 0, 0);
        FBXFile::Properties nPlace = at(1, 0, 0);
        (keyOnN ? aPlace : nPlace).push_back({"Lcl Rotation", {0, 0, 90}});
        const auto a = file.bone("A", ROOT, aPlace);
        const auto n = file.node("Null", "N", a, nPlace);
        const auto b = file.bone("B", n, at(1, 0, 0));
        file.bone("C", b, at(1, 0, 0));
        const auto layer = file.layer(file.stack("Walk", 0, 1));
        file.animate(layer, keyOnN ? n : a, "Lcl Rotation", 'Z', {{0}, {90}});
        if (keyOnB)
            file.animate(layer, b, "Lcl Rotation", 'Z', {{0}, {0}});
        play();

        EXPECT_TRANSFORM_NEAR(placeOf("B"), Transform(HALF_AROUND_Z, {0, 1, 0}));
        EXPECT_TRANSFORM_NEAR(placeOf("C"), Transform(HALF_AROUND_Z, {-1, 1, 0}));
        EXPECT_TRUE(hasEntries("B"));
        EXPECT_FALSE(hasEntries("C"));
    }
}

// Root > Armature, a Null at (3, 0, 0) turned 90 degrees about Z and scaled 2 > Hip (at (1, 0, 0), a key turns it 90
// degrees about Z) > Knee (at (1, 0, 0), no keys). A mesh at the root is bound to Hip where Hip is at rest, at
// (3, 0, 0) + R90 (2, 0, 0) = (3, 2, 0). While the take plays Hip is at (3, 2, 0), turned 180 degrees and scaled 2;
// Knee at (3, 2, 0) + R180 (2, 0, 0) = (1, 2, 0), as turned and scaled. The mesh's point (1, 0, 0) is taken with Hip:
// (3, 2, 0) + R180 2 ((1, 0, 0) - (3, 2, 0)) = (7, 6, 0).
TEST_F(FBXTakeSkeletonTest, ANodeAboveTheTopBoneMovesTheSkeleton) {
    const auto armature =
        file.node("Null", "Armature", ROOT,
                  {{"Lcl Translation", {3, 0, 0}}, {"Lcl Rotation", {0, 0, 90}}, {"Lcl Scaling", {2, 2, 2}}});
    const auto hip = file.bone("Hip", armature, at(1, 0, 0));
    file.bone("Knee", hip, at(1, 0, 0));
    file.cluster(file.skin(file.mesh("Body", FBXFile::triangle())), hip, {0, 1, 2}, {1, 1, 1}, {3, 2, 0});
    file.animate(file.layer(file.stack("Walk", 0, 1)), hip, "Lcl Rotation", 'Z', {{0}, {90}});
    play();

    EXPECT_TRANSFORM_NEAR(placeOf("Hip"), Transform(HALF_AROUND_Z, {3, 2, 0}, {2, 2, 2}));
    EXPECT_TRANSFORM_NEAR(placeOf("Knee"), Transform(HALF_AROUND_Z, {1, 2, 0}, {2, 2, 2}));
    EXPECT_VEC3_NEAR(skinned("Hip", {1, 0, 0}), Vector3(7, 6, 0));
    EXPECT_FALSE(hasEntries("Knee"));
}

// In centimetres with Y up, which the engine turns a quarter about X and scales by 0.01. Root > Hips (at (0, 100, 0),
// no skin, no keys) > Spine (at (0, 10, 0), scaled 2, a key turns it 90 degrees about Z). A mesh at the root is bound
// to Spine at (0, 110, 0), so Spine's pose is at (0, 0, 1.1) in the engine's frame, turned a quarter about X and
// scaled 0.01, and Hips keeps the identity. While the take plays Hips is where the file has it, at (0, 0, 1), turned a
// quarter about X and scaled 0.01, and Spine at (0, 0, 1.1), turned a quarter about X after a quarter about Z, and
// scaled 0.02. The mesh's point (1, 0, 0) goes to
// 0.01 Rx90 ((0, 110, 0) + R90 2 ((1, 0, 0) - (0, 110, 0))) = 0.01 Rx90 (220, 112, 0) = (2.2, 0, 1.12).
TEST_F(FBXTakeSkeletonTest, ARootThatNoSkinNamesLeavesItsChildrenTheirSize) {
    file.setSettings({});
    const auto hips = file.bone("Hips", ROOT, at(0, 100, 0));
    const auto spine = file.bone("Spine", hips, {{"Lcl Translation", {0, 10, 0}}, {"Lcl Scaling", {2, 2, 2}}});
    file.cluster(file.skin(file.mesh("Body", FBXFile::triangle())), spine, {0, 1, 2}, {1, 1, 1}, {0, 110, 0});
    file.animate(file.layer(file.stack("Walk", 0, 1)), spine, "Lcl Rotation", 'Z', {{0}, {90}});
    play();

    EXPECT_TRANSFORM_NEAR(loaded->bindPoses[0].transform, Transform());
    const Quaternion upright(Vector3::UNIT_X, QUARTER);
    EXPECT_TRANSFORM_NEAR(placeOf("Hips"), Transform(upright, {0, 0, 1}, Vector3::ONE * 0.01f));
    EXPECT_TRANSFORM_NEAR(placeOf("Spine"), Transform(upright * AROUND_Z, {0, 0, 1.1f}, Vector3::ONE * 0.02f));
    EXPECT_VEC3_NEAR(skinned("Spine", {0.01f, 0, 0}), Vector3(2.2f, 0, 1.12f));
}

// Root > P (scaled (2, 1, 1)) > C (at (1, 0, 0)) > D (at (1, 0, 0)); C and D have no keys, and a key turns P, or a
// bone Q above it, 90 degrees about Z. By hand, P is R90 diag(2, 1, 1) and C at R90 (2, 0, 0) = (0, 2, 0). Inheriting
// the whole transform (type 1), or the turn and then the scaling (type 0), C keeps P's turn and stretch, and D is at
// (0, 2, 0) + R90 (2, 0, 0) = (0, 4, 0). Without the parent's own scaling (type 2) C is only turned, and D is at
// (0, 2, 0) + R90 (1, 0, 0) = (0, 3, 0), which the skeleton's product of D's pose gives by itself.
TEST_F(FBXTakeSkeletonTest, BonesWithoutKeysFollowAnUnevenScaleThatAKeyedTurnCarries) {
    for (const int inheritType : {0, 1, 2})
        for (const bool turnAbove : {false, true}) {
            SCOPED_TRACE(testing::Message() << "type " << inheritType << (turnAbove ? ", turned above" : ""));
            file = {};
            const auto q = turnAbove ? file.bone("Q") : ROOT;
            const auto p = file.bone("P", q, {{"Lcl Scaling", {2, 1, 1}}});
            const FBXFile::Properties child = {{"Lcl Translation", {1, 0, 0}}, {"InheritType", {double(inheritType)}}};
            file.bone("D", file.bone("C", p, child), child);
            file.animate(file.layer(file.stack("Walk", 0, 1)), turnAbove ? q : p, "Lcl Rotation", 'Z', {{0}, {90}});
            play();

            const Vector3 stretch = inheritType == 2 ? Vector3::ONE : Vector3(2, 1, 1);
            EXPECT_TRANSFORM_NEAR(placeOf("P"), Transform(AROUND_Z, {0, 0, 0}, {2, 1, 1}));
            EXPECT_TRANSFORM_NEAR(placeOf("C"), Transform(AROUND_Z, {0, 2, 0}, stretch));
            EXPECT_TRANSFORM_NEAR(placeOf("D"), Transform(AROUND_Z, {0, inheritType == 2 ? 3.0f : 4.0f, 0}, stretch));
            EXPECT_EQ(hasEntries("D"), inheritType != 2);
        }
}

} // namespace
} // namespace Zorvik::Test

/*
 * Checks how bones, the object that carries them and the matrices that skin its mesh stay in step.
 * The fixture holds a chain of three bones one unit apart along Y, on an object at (10, 0, 0). A
 * test moves the object or a bone, then compares the bones' places in the world with where the
 * matrices take a vertex, which is told in the object's own space.
 */
#include "animation/Skeleton.h"

#include "scene/Link.h"
#include "scene/Locator.h"
#include "support/LogCapture.h"
#include "support/MathMatchers.h"
#include "support/Rigs.h"

#include <gmock/gmock.h>

namespace Zorvik::Test {
namespace {

using testing::ElementsAre;

class SkeletonTest : public testing::Test, public zObserver {
protected:
    SkeletonTest() { object->setPosition(10, 0, 0); }

    // Looks through `object` afresh, so it follows a test that puts another object there, and must
    // not be called after a reset or for an index without a bone.
    [[nodiscard]] SkelBone& bone(uint32_t index) const { return *object->get_skeleton()->getBone(index); }

    /// Where the bone's matrix takes a vertex.
    [[nodiscard]] Vector3 skinned(uint32_t index, const Vector3& vertex) const {
        // Matrices are numbered by bind pose record and getBone() by bone, which differ once a
        // record yields no bone.
        const Matrix4x4& m = object->get_skeleton()->getBoneMatrices()[index];
        return (m.column(0) * vertex.x + m.column(1) * vertex.y + m.column(2) * vertex.z + m.column(3)).xyz();
    }

    void watch(Entity& entity) { entity.addObserver(this, 1, &SkeletonTest::record); }
    void record(const void* source, Observable::UpdateType change) {
        const auto* changed = static_cast<const Bone*>(static_cast<const Observable*>(source));
        changes.emplace_back(concat(changed->get_name(), ":", uint32_t{change}));
    }

    // Declared first, so that it already listens while `object` is built and still does while it
    // is destroyed.
    LogCapture log;
    std::vector<String> changes;
    SharedPtr<Object> object = makeChain(3);
};

TEST_F(SkeletonTest, BonesFollowTheObjectAndTheMatricesDoNot) {
    EXPECT_VEC3_NEAR(bone(2).get_position(), {10, 2, 0});
    EXPECT_EQ(bone(2).get_owner(), object.get());

    object->rotate(aboutZ(PI / 2));
    object->setScale(2, 3, 4);
    object->translate(0, 0, 1);
    // The offset (0, 2, 0) is turned to (-2, 0, 0) first and then scaled by 2 along the world's X
    // axis, so X is 10 - 4 = 6.
    EXPECT_TRANSFORM_NEAR(bone(2).get_xForm(), {aboutZ(PI / 2), {6, 0, 1}, {2, 3, 4}});
    bone(0).translate(0, 0, 0);
    EXPECT_VEC3_NEAR(skinned(2, {1, 2, 3}), {1, 2, 3});

    object->setScale(0);
    object->setScale(1);
    EXPECT_VEC3_NEAR(bone(2).get_position(), {8, 0, 1}) << "after a scale of 0";
}

TEST_F(SkeletonTest, ATurnCarriesTheDescendantsRoundItsPivot) {
    // Both records go in before the test first asks for the skeleton, and become bones 3 and 4.
    object->get_model()->bindPoses.add({"twig", at(1, 1, 0), 1});
    object->get_model()->bindPoses.add({"leaf", at(0, 3, 0), 2});
    for (uint32_t i = 0; i < 5; ++i)
        watch(bone(i));

    bone(1).rotate(0, 0, 1, PI / 2);
    // Descendants report before their parents and the turned bone last, with another change value;
    // b0 is not affected and stays silent.
    EXPECT_THAT(changes, ElementsAre("leaf:255", "b2:255", "twig:255", "b1:1"));
    // About the pivot (10, 1, 0), the twig's offset (1, 0, 0) turns to (0, 1, 0) and the leaf's
    // (0, 2, 0) to (-2, 0, 0).
    EXPECT_VEC3_NEAR(bone(3).get_position(), {10, 2, 0});
    EXPECT_TRANSFORM_NEAR(bone(4).get_xForm(), {aboutZ(PI / 2), {8, 1, 0}});
    EXPECT_VEC3_NEAR(skinned(0, {0, 4, 0}), {0, 4, 0});
    EXPECT_VEC3_NEAR(skinned(1, {0, 4, 0}), {-3, 1, 0});
    EXPECT_VEC3_NEAR(skinned(4, {0, 4, 0}), {-3, 1, 0});
}

TEST_F(SkeletonTest, RotationAndScaleAreSetOnTopOfTheBindPose) {
    object->get_model()->bindPoses[1].transform = {aboutZ(0.5f), {0, 1, 0}, {2, 2, 2}};
    object->rotate(aboutZ(1));
    Entity& entity = bone(1);
    entity.setRotation(0, 0, 1, 0.25f);
    entity.setScale(3);
    entity.setPosition(1, 2, 3);
    // The rotation is 0.5 + 0.25 and the scale 2 * 3; the object's turn of 1 plays no part, and
    // the position is taken as given.
    EXPECT_TRANSFORM_NEAR(entity.get_xForm(), {aboutZ(0.75f), {1, 2, 3}, {6, 6, 6}});
}

TEST_F(SkeletonTest, AStretchActsAlongTheBonesOwnAxes) {
    // Each bind pose is turned a quarter about Z, so that the bone's own X axis is the model's Y axis. The bone is
    // scaled by `stretch` on top of its bind scale.
    const struct {
        Transform bindPose;
        Vector3 stretch;
        Vector3 vertex;
        Vector3 skinned;
    } cases[] = {
        {{aboutZ(PI / 2), {}}, {2, 1, 1}, {0, 1, 0}, {0, 2, 0}},
        {{aboutZ(PI / 2), {}}, {2, 1, 1}, {1, 0, 1}, {1, 0, 1}},
        {{aboutZ(PI / 2), {}, {2, 1, 1}}, {2, 1, 1}, {0, 1, 0}, {0, 2, 0}},
        {{aboutZ(PI / 2), {}, {2, 1, 1}}, {2, 1, 1}, {1, 0, 1}, {1, 0, 1}},
        // In its bind pose the bone leaves the mesh as it is, whatever its bind scale.
        {{aboutZ(PI / 2), {1, 2, 0}, {2, 1, 1}}, {1, 1, 1}, {3, -1, 2}, {3, -1, 2}},
    };
    for (const auto& [bindPose, stretch, vertex, expected] : cases) {
        object = makeChain(1);
        object->setPosition(10, 0, 0);
        object->get_model()->bindPoses[0].transform = bindPose;
        bone(0).setScale(stretch);
        EXPECT_VEC3_NEAR(skinned(0, vertex), expected) << bindPose.toString() << " " << vertex.toString();
    }
}

TEST_F(SkeletonTest, ChangesByHandStayOnTopOfTheAnimation) {
    const auto rest = makeClip(2, 1, 3, [](uint32_t, uint32_t index) { return at(0, index ? 1.0f : 0.0f, 0); });
    Animator& animator = *object->get_animator();
    animator.play(rest.get());

    bone(0).translate(0, 0, 5);
    bone(1).rotate(aboutZ(0.5f));
    object->translate(1, 0, 0);
    bone(1).rotate(aboutZ(0.5f));
    bone(2).rotate(aboutZ(0.25f));
    animator.update(0.1f);
    animator.apply(1);
    // Bone 2 hangs one unit from bone 1 at (11, 1, 5), which has turned by 0.5 + 0.5; its own 0.25
    // adds to the rotation alone.
    EXPECT_TRANSFORM_NEAR(bone(2).get_xForm(), {aboutZ(1.25f), {11 - std::sin(1.0f), 1 + std::cos(1.0f), 5}});
}

TEST_F(SkeletonTest, ALimbThatWasScaledToNothingComesBack) {
    bone(1).rotate(aboutZ(PI / 2));
    bone(0).setScale(0);
    EXPECT_VEC3_NEAR(skinned(2, {1, 2, 0}), {});

    // These changes come while the limb has shrunk to one point, and must still count once the
    // scale returns.
    bone(0).translate(0, 0, 1);
    bone(1).rotate(aboutZ(0));
    bone(0).setScale(1);
    EXPECT_TRANSFORM_NEAR(bone(2).get_xForm(), {aboutZ(PI / 2), {9, 1, 1}}, 1e-5f);

    object->get_skeleton()->interpolate(1);
    EXPECT_VEC3_NEAR(skinned(2, {0, 2, 0}), {-1, 1, 1}, 1e-5f);
}

TEST_F(SkeletonTest, OddRecordsKeepEveryIndexInPlace) {
    Array<zBindPose>& poses = object->get_model()->bindPoses;
    // A second b0 yields no bone, and its matrix moves with the first b0.
    poses[1].name = "b0";
    // The record names its own index as parent, which ends in one logged error and a bone without
    // a parent.
    poses.add({"orphan", at(5, 0, 0), 3});
    Skeleton& skeleton = *object->get_skeleton();
    EXPECT_THAT(log.errors(), ElementsAre("Array index out of range!"));

    EXPECT_EQ(skeleton.getBoneCount(), 3u);
    EXPECT_EQ(skeleton.getBoneMatrices().size(), 4u);
    EXPECT_EQ(skeleton.getBone("b0"), skeleton.getRootBone());
    EXPECT_EQ(skeleton.getBone(1u)->getIndex(), 2u);
    EXPECT_EQ(skeleton.getBone("orphan")->getParent(), nullptr);
    EXPECT_EQ(skeleton.getBone("b1"), nullptr);
    EXPECT_EQ(skeleton.getBone(3u), nullptr);

    skeleton.set_xForm(at(10, 0, 1));
    EXPECT_VEC3_NEAR(skinned(1, {}), {0, 0, 1});
    EXPECT_VEC3_NEAR(skinned(2, {}), {0, 0, 1});
    EXPECT_VEC3_NEAR(skinned(3, {}), {});

    skeleton.setRootBone("b2");
    // An unknown name leaves b2 as the root.
    skeleton.setRootBone("none");
    EXPECT_VEC3_NEAR(skeleton.get_xForm().get_position(), {10, 2, 1});
}

TEST_F(SkeletonTest, ACloneHasBonesOfItsOwn) {
    bone(1).rotate(aboutZ(PI / 2));
    // From here `bone` and `skinned` read the clone, which starts with the quarter turn already
    // made.
    const SharedPtr<Object> original = std::exchange(object, object->clone());
    object->translate(0, 0, 1);
    EXPECT_VEC3_NEAR(skinned(2, {0, 2, 0}), {-1, 1, 0});
    bone(1).rotate(aboutZ(PI / 2));

    EXPECT_EQ(object->get_skeleton()->getBone("b2")->get_owner(), object.get());
    EXPECT_VEC3_NEAR(bone(2).get_position(), {10, 0, 1});
    EXPECT_VEC3_NEAR(skinned(2, {0, 2, 0}), {0, 0, 0});
    EXPECT_VEC3_NEAR(original->get_skeleton()->getBone("b2")->get_position(), {9, 1, 0});
}

TEST_F(SkeletonTest, BonesAndSkeletonsOutliveTheirObject) {
    SharedPtr<Skeleton> skeleton = object->get_skeleton();
    const SharedPtr<SkelBone> kept = &bone(1);
    object.reset();
    EXPECT_EQ(kept->get_owner(), nullptr);
    kept->translate(1, 0, 0);
    EXPECT_VEC3_NEAR(skeleton->getBone("b2")->get_position(), {11, 2, 0});

    skeleton.reset();
    // Even without object and skeleton, the bone keeps the place it was moved to and takes
    // changes.
    kept->setRotation(aboutZ(1));
    kept->setScale(2);
    EXPECT_TRANSFORM_NEAR(kept->get_xForm(), {aboutZ(1), {11, 1, 0}, {2, 2, 2}});
}

TEST_F(SkeletonTest, EveryLocatorOfABoneFollowsIt) {
    const auto model = makeChainModel(2);
    // Two locators share a bone and `tail` names none, so that one is placed by the object: (0, 3,
    // 0) becomes (10, 3, 0). The other two turn about (10, 1, 0) and land 1 and 2 units from it
    // along -X.
    for (const char* boneName : {"b1", "b1", "tail"}) {
        const auto locator = makeShared<Locator>();
        locator->boneName = boneName;
        locator->setPosition(0, float(model->locators.count() + 1), 0);
        model->locators.add(locator);
    }
    object->set_model(model.get());
    bone(1).rotate(aboutZ(PI / 2));

    const Vector3 places[] = {{9, 1, 0}, {8, 1, 0}, {10, 3, 0}};
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_VEC3_NEAR(object->getLocator(i)->get_position(), places[i]);
        EXPECT_EQ(object->getLocator(i)->get_owner(), object.get());
    }
}

} // namespace
} // namespace Zorvik::Test

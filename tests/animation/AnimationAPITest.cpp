/*
 * Checks the script side of skeletons, inverse kinematics and interpolators. The first two tests
 * run scripts whose `check` calls hold the expectations, and then want an empty log. The last one
 * only builds scripts, to see which element types are accepted.
 */
#include "support/Rigs.h"
#include "support/ScriptFixture.h"

#include "runtime/script/ScriptClass.h"

namespace Zorvik::Test {
namespace {

/// Scripts get an object with three bones and a clip "walk" from `chain()`.
class AnimationAPITest : public ScriptTest {
protected:
    AnimationAPITest() {
        // Each call makes a new object. Its clip has five frames at four per second.
        ScriptGlobals(engine()).function("Object@ chain()", [] {
            auto object = makeChain(3);
            object->get_model()->animations["walk"] = makeWalk(5, 4);
            return object;
        });
    }
};

TEST_F(AnimationAPITest, BonesAreEntitiesWithANameOfTheirOwn) {
    // Moving b1 to (5, 1, 0) carries b2 along to (5, 2, 0), which the skeleton reports once b2 is
    // its root bone. At the end the script holds only the bone: it has to stay usable without its
    // skeleton, and its owner turns null.
    EXPECT_TRUE(run(R"(
        Object@ object = chain();
        object.animator.play("walk");
        Skeleton@ skeleton = object.skeleton;
        Bone@ bone = skeleton.getBone("b1");
        Entity@ entity = bone;
        check(skeleton.getBoneCount() == 3 && skeleton.getBone(1) is bone && skeleton.getBone("none") is null);
        check(bone.name == "b1" && entity.name == "" && entity.entityType == ET_BONE);
        check(cast<Bone>(entity) is bone && cast<Bone>(bone.owner) is null && cast<Object>(bone.owner) is object);
        check(Object().skeleton is null);

        entity.position = Vector3(5, 1, 0);
        skeleton.setRootBone("b2");
        check(skeleton.xForm.position.distance(Vector3(5, 2, 0)) < 0.001f);

        @object = null;
        @skeleton = null;
        bone.rotate(0, 0, 1, 1);
        check(bone.owner is null);
    )"));
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(AnimationAPITest, BuildsAnIKChain) {
    // The shoulder's axis goes in with length 2 and comes back with length 1. The elbow is held as
    // a plain `IKJoint`, so the casts have to tell which kind of joint it is.
    EXPECT_TRUE(run(R"(
        Object@ object = chain();
        Bone@ arm = object.skeleton.getBone(1);
        Bone@ hand = object.skeleton.getBone(2);
        ConeTwistIKJoint shoulder(object.skeleton.getBone(0), arm, Vector3(0, 0.5, 0), Vector3(0, 2, 0), -1, 2, 0.5, 1.5);
        IKJoint@ elbow = HingeIKJoint(arm, hand, Vector3(0, 1.5, 0), Vector3(0, 0, 1), -0.5, 0.25);
        check(shoulder.axis.distance(Vector3(0, 1, 0)) < 0.001f && elbow.pivot.y == 1.5f);
        check(shoulder.minTwistSpan == -1 && shoulder.maxTwistSpan == 2);
        check(shoulder.swingSpan1 == 0.5f && shoulder.swingSpan2 == 1.5f);
        check(cast<ConeTwistIKJoint>(elbow) is null && cast<HingeIKJoint>(elbow).maxTwistSpan == 0.25f);

        AngularIKJoint loose(null, null, Vector3(), Vector3(0, 1, 0), Vector3(9, 9, 9), Vector3(-1, 0, 0));
        check(loose.lowerlimits.x == -1 && loose.upperlimits.x == 0);

        CCDIKSolver solver;
        check(!solver.enabled() && solver.rotationLimitsEnabled() && solver.maxiterations == 1000);
        check(solver.tolerance > 0.2828f && solver.tolerance < 0.2829f);
        @hand.IKSolver = solver;
        hand.IKSolver.target = Vector3(1, 2, 3);
        check(cast<CCDIKSolver>(hand.IKSolver) is solver && solver.target == Vector3(1, 2, 3));
    )"));
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(AnimationAPITest, InterpolatorRefusesOtherTypes) {
    // `mine::Vector3` has the name of an accepted type but another namespace, so the name alone
    // must not decide.
    for (const char* type : {"int", "bool", "Vector2", "Entity@", "mine::Vector3"})
        EXPECT_FALSE(build(concat("namespace mine { class Vector3 {} } Interpolator<", type, "> blend;"))) << type;
    // Inside `mine` the leading `::` picks the global type, which is accepted.
    EXPECT_TRUE(build("namespace mine { class Vector3 {} Interpolator< ::Vector3> blend; }"));
}

} // namespace
} // namespace Zorvik::Test

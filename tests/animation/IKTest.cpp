/*
 * Bends a chain of four bones towards targets with the CCD solver and checks both the reach and
 * the joints that hold the bones together. The fixture lays the bones out in a line, join() links
 * neighbours and names the last bone as the end, and reachFor() runs one solve and returns where
 * that bone's centre came to rest. Further tests cover joint limits, chains that fork or close
 * into a ring, and bones that are destroyed before the solver.
 */
#include "animation/ik/CCDIKSolver.h"
#include "animation/ik/LimitedIKJoints.h"
#include "support/LogCapture.h"
#include "support/MathMatchers.h"
#include "support/Rigs.h"

#include <gmock/gmock.h>

namespace Zorvik::Test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class IKTest : public testing::Test {
protected:
    /// Loose bones at y = 0, 1, 2 and 3, with a joint half way between each two.
    IKTest() {
        for (int i = 0; i < 4; ++i) {
            bones.push_back(makeShared<Bone>("bone"));
            bones.back()->setPosition(0, float(i), 0);
        }
        solver->enable();
        solver->set_tolerance(0.001f);
    }

    // Reads the bones as they are now, so a test that swaps them must do so first. The solver is
    // set after the joints exist, because the chain is found by following them.
    template <class Joint, class... Limits>
    void join(const Vector3& axis, Limits... limits) {
        for (size_t i = 1; i < bones.size(); ++i)
            joints.push_back(new Joint(bones[i - 1].get(), bones[i].get(), {0, float(i) - 0.5f, 0}, axis, limits...));
        bones.back()->set_IKSolver(solver.get());
    }

    // Zero for both limits leaves an angular joint unrestricted, unlike a cone, where a span of 0
    // allows no swing.
    void joinFreely() { join<AngularIKJoint>(Vector3::UNIT_Z, Vector3(), Vector3()); }

    Vector3 reachFor(const Vector3& target) {
        solver->set_target(target);
        solver->solve();
        return bones.back()->get_position();
    }

    /// How far a bone is turned against the one before it.
    [[nodiscard]] Quaternion bend(size_t index) const {
        return bones[index - 1]->get_quaternion().inverse() * bones[index]->get_quaternion();
    }

    // Bones are one unit long with their origin in the middle, so the upper end of each must meet
    // the lower end of the next.
    void expectJointsHold() const {
        for (size_t i = 1; i < bones.size(); ++i)
            EXPECT_VEC3_NEAR(bones[i - 1]->get_xForm().transformPoint({0, 0.5f, 0}),
                             bones[i]->get_xForm().transformPoint({0, -0.5f, 0}), 1e-3f);
    }

    LogCapture log;
    std::vector<SharedPtr<Bone>> bones;
    std::vector<IKJoint*> joints;
    SharedPtr<CCDIKSolver> solver = makeShared<CCDIKSolver>();
};

TEST_F(IKTest, ReachesWhatIsWithinReach) {
    joinFreely();
    for (const Vector3& target : {Vector3(1, 2, 0.5f), Vector3(-1, 0, 1), Vector3(0.2f, -1, -1)}) {
        EXPECT_VEC3_NEAR(reachFor(target), target, 2e-3f);
        expectJointsHold();
    }
    // Out of reach, the chain points straight at the target. Bone 0 stays put, so the reach counts
    // from the first joint at y = 0.5: two whole bones and half of the last, 1 + 1 + 0.5 = 2.5.
    EXPECT_VEC3_NEAR(reachFor({10, 0.5f, 0}), {2.5f, 0.5f, 0}, 0.01f);
    EXPECT_TRUE(log.isEmpty());
}

// Each solve starts from the pose the last one left, so a small stretch per frame would add up
// over the hundred.
TEST_F(IKTest, BonesKeepTheirLengthHoweverLongTheTargetIsOutOfReach) {
    joinFreely();
    for (int frame = 0; frame < 100; ++frame) {
        const float angle = 0.05f * float(frame);
        reachFor(Vector3(std::sin(angle), std::cos(angle), 0.3f) * 5.0f);
    }
    expectJointsHold();
}

TEST_F(IKTest, AMovedPivotTakesOnlyItsOwnBoneAlong) {
    joinFreely();
    // Moves the joint down from y = 1.5 by 0.25. Bone 2 follows and ends 1.25 from the first joint
    // instead of 1.5, while the last joint and the total reach remain.
    joints[1]->set_pivot({0, 1.25f, 0});
    EXPECT_VEC3_NEAR(reachFor({10, 0.5f, 0}), {2.5f, 0.5f, 0}, 0.01f);
    EXPECT_VEC3_NEAR(bones[2]->get_position(), {1.25f, 0.5f, 0}, 0.01f);
}

TEST_F(IKTest, BendsASkeleton) {
    const auto object = makeChain(4);
    for (uint32_t i = 0; i < 4; ++i)
        bones[i] = object->get_skeleton()->getBone(i);
    // Has to come after the loose bones were replaced, so that the joints tie the skeleton's own
    // bones.
    joinFreely();
    EXPECT_VEC3_NEAR(reachFor({1, 2, 0.5f}), {1, 2, 0.5f}, 2e-3f);
    expectJointsHold();
}

TEST_F(IKTest, WritesTheChainBackFromItsEnd) {
    joinFreely();
    struct Watcher : zObserver {
        void onMoved(const void* bone, Observable::UpdateType /*change*/) {
            // The cast back from void is only valid because the sender passes the address of its
            // Observable part.
            moved.push_back(static_cast<const Observable*>(bone));
        }
        std::vector<const Observable*> moved;
    } watcher;
    for (const SharedPtr<Bone>& bone : bones)
        bone->addObserver(&watcher, 1, &Watcher::onMoved);
    reachFor({1, 2, 0.5f});
    // The watcher is a local while the bones belong to the fixture, so they must forget it before
    // it goes out of scope.
    for (const SharedPtr<Bone>& bone : bones)
        bone->removeObserver(&watcher, Observable::Notification::Update);
    // One write for each bone, and none for the first, which the chain does not move.
    EXPECT_THAT(watcher.moved, ElementsAre(bones[3].get(), bones[2].get(), bones[1].get()));
}

TEST_F(IKTest, DoesNothingUnlessItMay) {
    joinFreely();
    solver->disable();
    EXPECT_VEC3_NEAR(reachFor({1, 1, 0}), {0, 3, 0});
    solver->enable();
    // The target lies on the line of the straight chain, which leaves no axis to turn about, so
    // nothing moves.
    EXPECT_VEC3_NEAR(reachFor({0, -5, 0}), {0, 3, 0}) << "straight behind";
    solver->set_maxiterations(0);
    // Pushes the bone away from where the solver holds it; the solve puts it back although it
    // makes no pass.
    bones[3]->translate(1, 1, 1);
    EXPECT_VEC3_NEAR(reachFor({1, 1, 0}), {0, 3, 0}) << "the frames are written even without a pass";
}

// A joint's axis is given in its frame, less a quarter turn about +Y. Bones in a straight line make that frame the
// world's, so -X stands for the world's Z, and +Y for itself.
TEST_F(IKTest, HingesKeepToTheirPlaneAndSpan) {
    // The limits count against the world's Z: the lower one, -0.2, stops each bend at +0.2, and
    // the upper one, 0.4, at -0.4. The targets lie off the plane at z = 1, yet the bends stay
    // purely about Z.
    join<HingeIKJoint>(-Vector3::UNIT_X, -0.2f, 0.4f);
    reachFor({-3, 0, 1});
    for (size_t i = 1; i < 4; ++i)
        EXPECT_QUAT_NEAR(bend(i), aboutZ(0.2f), 1e-4f);
    reachFor({3, 0, 1});
    for (size_t i = 1; i < 4; ++i)
        EXPECT_QUAT_NEAR(bend(i), aboutZ(-0.4f), 1e-4f);
    expectJointsHold();

    solver->disableRotationLimits();
    EXPECT_VEC3_NEAR(reachFor({-1, 1, 1}), {-1, 1, 1}, 2e-3f);
}

// The swing is how far a bone's own +Y leans from that of the bone before it, and the twist about
// +Y is 2 * atan(y / w). The extra 0.001 is for rounding.
TEST_F(IKTest, ConesKeepTheirSwingAndTwist) {
    join<ConeTwistIKJoint>(Vector3::UNIT_Y, -0.1f, 0.1f, 0.5f, 0.5f);
    const auto swingOf = [this](size_t i) { return bend(i).rotVector3(Vector3::UNIT_Y).angle(Vector3::UNIT_Y); };
    for (const Vector3& target : {Vector3(3, 0, 0), Vector3(0, 0, 2), Vector3(-2, -1, 1), Vector3(1, 0, -3)}) {
        reachFor(target);
        EXPECT_NEAR(swingOf(3), 0.5f, 1e-3f);
        for (size_t i = 1; i < 4; ++i) {
            EXPECT_LE(swingOf(i), 0.501f);
            EXPECT_LE(std::abs(2 * std::atan(bend(i).y / bend(i).w)), 0.101f);
        }
        expectJointsHold();
    }
}

TEST_F(IKTest, ConstrainsRotationsInAxisSpace) {
    const auto cone = [](float swing1, float swing2) {
        return makeShared<ConeTwistIKJoint>(nullptr, nullptr, Vector3(), Vector3::UNIT_Y, -0.25f, 0.5f, swing1, swing2);
    };
    const auto hinge = makeShared<HingeIKJoint>(nullptr, nullptr, Vector3(), Vector3::UNIT_Y, -0.25f, 0.5f);
    const auto aboutX = [](float angle) { return Quaternion(Vector3::UNIT_X, angle); };
    const auto aboutY = [](float angle) { return Quaternion(Vector3::UNIT_Y, angle); };
    const struct {
        SharedPtr<IKJoint> joint;
        Quaternion given, expected;
        bool changed;
    } cases[] = {
        {hinge, aboutZ(0.4f), aboutZ(0.25f), true},
        {hinge, aboutZ(-0.4f), aboutZ(-0.4f), false},
        {hinge, aboutZ(TAU - 0.4f), aboutZ(-0.4f), false},
        {hinge, aboutX(1) * aboutZ(0.1f), aboutZ(0.1f), true},
        {hinge, {1, 0, 0, 0}, {1, 0, 0, 0}, false},
        {cone(1, 0.5f), aboutX(0.9f) * aboutZ(-0.4f), aboutX(0.9f) * aboutZ(-0.4f), false},
        {cone(1, 0.5f), aboutY(0.9f) * aboutZ(0.4f), aboutY(0.5f) * aboutZ(0.25f), true},
        {cone(1, 0.5f), {1, 0, 0, 0}, aboutX(1), true},
        {cone(0, 0.5f), aboutX(0.2f), {}, true},
        {cone(0, 0), aboutY(1) * aboutZ(0.1f), aboutZ(0.1f), true},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(&expected - cases);
        Quaternion rotation = expected.given;
        EXPECT_EQ(expected.joint->constrain(rotation), expected.changed);
        EXPECT_QUAT_NEAR(rotation, expected.expected, 1e-4f);
    }
    EXPECT_TRUE(log.isEmpty());
}

// Bad values are logged but stored as given. The upper limits -1 and 4 each give an error, one
// below zero and one beyond half a turn, and so does the lower limit 1, which is above zero.
TEST_F(IKTest, ReportsBadLimitsAndKeepsThem) {
    const auto angular =
        makeShared<AngularIKJoint>(nullptr, nullptr, Vector3(), Vector3(), Vector3(1, 0, 0), Vector3(-1, 4, 0));
    const auto cone =
        makeShared<ConeTwistIKJoint>(nullptr, nullptr, Vector3(), Vector3::UNIT_Y, 1.0f, 0.0f, 1.0f, 4.0f);
    const auto hinge = makeShared<HingeIKJoint>(nullptr, nullptr, Vector3(), Vector3::UNIT_Y, 0.0f, 4.0f);
    EXPECT_THAT(log.errors(),
                ElementsAre("IKJoint:: Invalid axis, the axis has zero length!", HasSubstr("Invalid upper limits!"),
                            HasSubstr("Invalid upper limits!"), HasSubstr("Invalid lower limits!"),
                            HasSubstr("ConeTwistIKJoint:: Invalid limits for twist!"), HasSubstr("for swingSpan2!"),
                            HasSubstr("HingeIKJoint:: Invalid limits for twist!")));
    EXPECT_EQ(angular->get_upperlimits().y, 4);
    EXPECT_EQ(cone->get_swingSpan2(), 4);
    EXPECT_EQ(hinge->get_maxTwistSpan(), 4);
}

TEST_F(IKTest, AChainStopsAtAnotherSolverOrAFork) {
    joinFreely();
    bones[1]->set_IKSolver(new CCDIKSolver);
    // Set again so that the chain is followed anew and now ends at bone 1, which has its own
    // solver and must stay in place.
    bones[3]->set_IKSolver(solver.get());
    EXPECT_VEC3_NEAR(reachFor({1, 2, 0}), {1, 2, 0}, 2e-3f);
    EXPECT_TRANSFORM_NEAR(bones[1]->get_xForm(), at(0, 1, 0));

    const Transform forearm = bones[2]->get_xForm();
    // A second joint leading out of bone 2 makes the chain fork there.
    joints.push_back(new HingeIKJoint(bones[2].get(), nullptr, {}, Vector3::UNIT_Y, 0, 0));
    bones[3]->set_IKSolver(solver.get());
    reachFor({0, 0, 5});
    EXPECT_TRANSFORM_NEAR(bones[2]->get_xForm(), forearm);

    makeShared<Bone>("loose")->set_IKSolver(solver.get());
    EXPECT_THAT(
        log.lines(),
        ElementsAre("WARNING - Invalid IK chain, end effector joint cannot be base joint!",
                    "WARNING - Invalid IK chain, CCDSolver does not support chains with multiple end effectors!",
                    "ERROR - Array index out of range!", "WARNING - No end effector joint specified for IK chain!"));
}

TEST_F(IKTest, ARingIsWalkedOnceFromAnyStart) {
    joinFreely();
    bones[3]->set_IKSolver(nullptr);
    joints.push_back(new AngularIKJoint(bones[3].get(), bones[0].get(), {1, 1, 0}, Vector3::UNIT_Y, {}, {}));
    // The last call counts: it makes the closing joint the end, so bone 0 is the one that reaches
    // the target. Walking back from any joint leads round to itself, so the walk has to notice
    // where it began.
    for (IKJoint* joint : joints)
        solver->setEndEffector(joint);
    reachFor({0.5f, 1, 0.5f});
    EXPECT_VEC3_NEAR(bones[0]->get_position(), {0.5f, 1, 0.5f}, 2e-3f);
}

TEST_F(IKTest, BonesMayGoWhileTheSolverLives) {
    joinFreely();
    bones.erase(bones.begin(), bones.begin() + 2);
    EXPECT_VEC3_NEAR(reachFor({1, 2, 0}), {1, 2, 0}, 2e-3f);
    bones.erase(bones.begin());
    // Only the last bone is left, and it can merely turn about its joint, half a bone length away.
    EXPECT_NEAR(reachFor({5, 0, 0}).distance(joints[2]->get_pivot()), 0.5f, 1e-4f);
    bones.clear();
    // Called directly, because reachFor() reads the last bone and there is none any more.
    solver->solve();
}

} // namespace
} // namespace Zorvik::Test

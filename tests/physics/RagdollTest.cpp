/*
 * Tests a ragdoll that ties physics bodies to the bones of an animated object, in each of its
 * control modes and through to its destruction. The fixture supplies a doll of jointed boxes that
 * each test puts into the scene or takes apart, and then bones, bodies and object are compared
 * with each other. In physics mode the bodies drive the skeleton and the object sits at their
 * centre of mass, while in animation mode a clip moves the skeleton. The last parts drop the
 * handles in every order, also from within a running scene, and go through the script interface.
 */
#include "physics/Ragdoll.h"

#include "animation/ObjectAnimation.h"
#include "animation/ik/CCDIKSolver.h"
#include "animation/ik/LimitedIKJoints.h"
#include "core/shapes/Sphere.h"
#include "physics/CharacterProxy.h"
#include "runtime/script/ScriptClass.h"
#include "scene/BoundingVolume.h"
#include "support/FunctionDelegate.h"
#include "support/PhysicsFixture.h"
#include "support/Rigs.h"
#include "support/ScriptFixture.h"

#include <algorithm>
#include <numeric>

namespace Zorvik::Test {
namespace {

constexpr Vector3 START{2, 0, 3};
constexpr uint32_t BODY_COUNT = 3;

/// A chain of four bones along +Y from `START`, which is in no scene yet. The first three have bodies of equal mass,
/// joined half way, and the last only follows.
SharedPtr<Object> makeDoll(World& world, bool connectedCollisions = false) {
    auto doll = makeChain(BODY_COUNT + 1);
    doll->setPosition(START);
    doll->set_ragdoll(new Ragdoll);
    RagBone* previous = nullptr;
    for (uint32_t i = 0; i < BODY_COUNT; ++i) {
        RagBone* bone = doll->get_ragdoll()->addBone(concat("r", i), concat("b", i)).get();
        bone->set_proxy(new Proxy(PT_DYNAMIC));
        bone->get_proxy()->addBox(0.5f, 0.8f, 0.5f);
        // The anchor lies half a unit back along Y, midway between two bones that are 1 apart. The
        // boxes are 0.8 long, so 0.2 stays free between neighbours.
        if (previous)
            world.createBallJoint(*previous, *bone, bone->get_position() - Vector3(0, 0.5f, 0), connectedCollisions);
        previous = bone;
    }
    return doll;
}

class RagdollTest : public PhysicsTest {
protected:
    [[nodiscard]] RagBone& ragBone(uint32_t index) const { return *ragdoll->getBone(concat("r", index)); }
    [[nodiscard]] SkelBone& skelBone(uint32_t index) const { return *doll->get_skeleton()->getBone(index); }
    void setMode(zControlMode mode) const { ragdoll->controller.set_mode(mode); }

    void expectSkeletonOnBodies() const {
        for (uint32_t i = 0; i < BODY_COUNT; ++i)
            EXPECT_TRANSFORM_NEAR(skelBone(i).get_xForm(), ragBone(i).get_xForm(), 1e-4f);
        EXPECT_TRANSFORM_NEAR(skelBone(3).get_xForm(), ragBone(2).get_xForm() * at(0, 1, 0), 1e-4f);
    }

    void expectBoneTypes(zProxyType type) const {
        for (uint32_t i = 0; i < BODY_COUNT; ++i)
            EXPECT_EQ(ragBone(i).get_proxy()->get_type(), type);
    }

    // Has to stay ahead of `ragdoll`, since fields are initialised in the order of declaration and
    // that one is read from the doll.
    SharedPtr<Object> doll = makeDoll(*world);
    SharedPtr<Ragdoll> ragdoll = doll->get_ragdoll();
};

TEST_F(RagdollTest, FallsOverALedgeAndComesToRest) {
    addFloor();
    // The ledge is under the first body only. Its top is at 0.5, so that body, 0.5 thick, comes to
    // rest at 0.75, while the last one can reach the floor and lies at 0.25.
    addBox(PT_STATIC, {START.x, 0, 0.25f}, {2, 0.8f, 0.5f});
    scene->add(doll.get());
    simulate(0.5f);
    EXPECT_VEC3_NEAR(ragBone(1).get_linVel(), GRAVITY * 0.5f, 1e-3f);
    EXPECT_VEC3_NEAR(doll->get_position(), ragBone(1).get_position(), 1e-3f) << "the centre of mass";
    expectSkeletonOnBodies();

    simulate(4.0f);
    EXPECT_FALSE(ragdoll->enabled());
    EXPECT_FALSE(ragBone(2).get_proxy()->enabled());
    EXPECT_NEAR(ragBone(0).get_position().z, 0.75f, 0.05f);
    EXPECT_NEAR(ragBone(2).get_position().z, 0.25f, 0.05f);
    expectSkeletonOnBodies();
    // The translation of a skinning matrix is where it takes the model's origin. The last bone is
    // bound at y = 3, so seen from the bone that point is (0, -3, 0). The doll's transform then
    // brings it into the world.
    const Vector3 skinned = doll->get_skeleton()->getBoneMatrices()[3].column(3).xyz();
    EXPECT_VEC3_NEAR(doll->get_xForm().transformPoint(skinned), skelBone(3).get_xForm().transformPoint({0, -3, 0}),
                     1e-3f);

    ragdoll->set_gravity(-GRAVITY);
    ragdoll->enable();
    simulate(0.5f);
    EXPECT_TRUE(ragdoll->enabled());
    EXPECT_GT(ragBone(2).get_position().z, 1.0f);
}

TEST_F(RagdollTest, DoesNotFallAsleepBetweenSteps) {
    world->set_gravity(GRAVITY);
    scene->add(doll.get());
    // At 1 ms per frame and 1/60 s per step, no more than 6 of these 100 frames take a step.
    // Bodies that stand still in the others must not count as at rest.
    for (int frame = 0; frame < 100; ++frame)
        scene->update(1.0f);
    EXPECT_TRUE(ragdoll->enabled());

    ragdoll->disable();
    ragdoll->enable();
    for (int frame = 0; frame < 100; ++frame)
        scene->update(1.0f);
    EXPECT_TRUE(ragdoll->enabled());
    // Gravity for 0.1 s gives -1. Speed kept across disable() would make it about -2.
    EXPECT_NEAR(ragBone(0).get_linVel().z, -1.0f, 0.2f);
}

TEST_F(RagdollTest, RestsOnlyWhenEveryBoneDoes) {
    const auto loose = ragdoll->addBone("loose", "b3");
    loose->set_proxy(new Proxy(PT_DYNAMIC));
    // Nothing else moves, as there is no gravity. This one bone has to keep the whole ragdoll
    // awake until it is removed.
    loose->set_linVel({0, 1, 0});
    scene->add(doll.get());
    simulate(1.0f);
    EXPECT_TRUE(ragdoll->enabled());
    EXPECT_VEC3_NEAR(doll->get_position(), START + Vector3::UNIT_Y, 1e-3f) << "only jointed bones count";

    ragdoll->removeBone("loose");
    step(3);
    EXPECT_FALSE(ragdoll->enabled());
    EXPECT_EQ(loose->get_owner(), nullptr);
    expectSkeletonOnBodies();
}

TEST_F(RagdollTest, BoundsStayWhenTheObjectJumpsToTheCentreOfMass) {
    doll = makeDoll(*world, true);
    ragdoll = doll->get_ragdoll();
    doll->set_xForm({aboutZ(1.0f), START, Vector3::ONE * 2.0f});
    doll->setBoundingVolume(std::make_unique<BoundingVolume>(*doll, at(1, 0, 0), ShapeType::Sphere));
    const auto& sphere = static_cast<const Sphere&>(*doll->getBoundingShape());
    // A copy from before the jump, while `sphere` refers to the live shape. The object moves to
    // the second body, so the offset of the volume has to change to keep the centre in place, and
    // leaving physics mode has to bring the first offset back.
    const Vector3 center = sphere.getCenter();
    const Vector3 centerOfMass = ragBone(1).get_position();
    scene->add(doll.get());
    scene->update(1.0f);
    EXPECT_VEC3_NEAR(doll->get_position(), centerOfMass, 1e-4f);
    EXPECT_VEC3_NEAR(sphere.getCenter(), center, 1e-4f);

    setMode(CM_ANIMATIONDRIVEN);
    EXPECT_TRANSFORM_NEAR(doll->getBoundingVolume()->getOffset(), at(1, 0, 0));
}

TEST_F(RagdollTest, MovingTheObjectTakesTheBodiesAlong) {
    scene->add(doll.get());
    step();
    // Whichever of the two observers hears of it first.
    doll->editXForm().setPosition(10, 0, 0);
    doll->notifyOthers(doll->get_skeleton(), Observable::UPDATE_POSITION);
    EXPECT_VEC3_NEAR(ragBone(1).get_position(), {10, 0, 0}, 1e-3f);
    doll->rotate(aboutZ(PI / 2));
    doll->setScale(2.0f);
    step(10);
    for (uint32_t i = 0; i < BODY_COUNT; ++i) {
        // The quarter turn about the second body, at x = 10, takes +Y to -X, and the scale doubles
        // the spacing. So the first body, which was 1 behind it, ends at 12, and the third at 8.
        const Transform expected(aboutZ(PI / 2), {12.0f - 2.0f * float(i), 0, 0}, Vector3::ONE * 2.0f);
        EXPECT_TRANSFORM_NEAR(ragBone(i).get_xForm(), expected, 1e-3f);
    }
    expectSkeletonOnBodies();
}

TEST_F(RagdollTest, SwitchesAmongItsModes) {
    doll->set_proxy(new Proxy(PT_DYNAMIC));
    Proxy& own = *doll->get_proxy();
    own.set_collidesWithBitmask(6);
    // In the last part this proxy is dynamic again, and the world's gravity would pull the object
    // down and spoil the check of the pose.
    own.disableWorldGravity();
    world->set_gravity(GRAVITY);
    scene->add(doll.get());

    const auto walk = makeWalk(61, 60);
    doll->get_animator()->play(walk.get());
    EXPECT_EQ(ragdoll->controller.get_mode(), CM_ANIMATIONDRIVEN);
    expectBoneTypes(PT_KINEMATIC);
    step(5);
    EXPECT_VEC3_NEAR(ragBone(0).get_position(), START);
    EXPECT_GT(skelBone(0).get_position().x, START.x + 1.0f);

    // Both get the same value, so what is left of either cannot cancel out in the sum that is
    // compared with zero below.
    own.set_force({1, 0, 0});
    doll->set_linVel({1, 0, 0});
    setMode(CM_PHYSICSDRIVEN);
    EXPECT_FALSE(doll->get_animator()->isPlaying());
    EXPECT_EQ(own.get_type(), PT_KINEMATIC);
    EXPECT_EQ(own.get_collidesWithBitmask(), 0u);
    EXPECT_EQ(own.get_force() + doll->get_linVel(), Vector3());
    expectBoneTypes(PT_DYNAMIC);
    simulate(0.5f);
    // Thirty steps of 1/60 s, with the speed raised before each move, sum to 10 / 3600 * (1 + 2 +
    // ... + 30) = 1.29, a little more than the exact 1.25.
    EXPECT_NEAR(doll->get_position().z, START.z - 1.29f, 0.01f);
    expectSkeletonOnBodies();

    setMode(CM_CHARACTERDRIVEN);
    EXPECT_EQ(own.get_type(), PT_DYNAMIC);
    EXPECT_EQ(own.get_collidesWithBitmask(), 6u);
    expectBoneTypes(PT_DYNAMIC);
    const Transform pose = skelBone(0).get_xForm();
    step(10);
    EXPECT_EQ(ragBone(0).get_linVel(), Vector3());
    EXPECT_TRANSFORM_NEAR(skelBone(0).get_xForm(), pose);
}

// A character is told to drop its torque and force like any proxy, and refuses each.
TEST_F(RagdollTest, SuspendsACharacter) {
    doll->set_proxy(new CharacterProxy);
    const LogCapture::Lines refusals(
        2, "ERROR - Unsupported: Character proxy does not support torques/forces or impulses.");
    setMode(CM_CHARACTERDRIVEN);
    EXPECT_EQ(takeLog(), refusals);
    setMode(CM_PHYSICSDRIVEN);
    EXPECT_EQ(doll->get_proxy()->get_collidesWithBitmask(), 0u);
    EXPECT_EQ(takeLog(), refusals);
    setMode(CM_CHARACTERDRIVEN);
    EXPECT_EQ(doll->get_proxy()->get_collidesWithBitmask(), ALL_COLLISION_GROUPS);
    EXPECT_EQ(takeLog(), refusals);
    // A switch to the mode it is in does nothing, and the log stays empty.
    setMode(CM_CHARACTERDRIVEN);
}

TEST_F(RagdollTest, HandlersMayInterruptASwitch) {
    const auto walk = makeWalk(5, 4);
    const auto idle = makeWalk(5, 4);
    Animator& animator = *doll->get_animator();
    // The switch to physics stops the clip, and that calls this handler, which starts another clip
    // and so asks for animation mode again. The outer switch has to notice this and give up, or it
    // would leave dynamic bodies under a playing clip.
    std::function<void()> onEnd = [&] { animator.play(idle.get()); };
    // Takes the function out before it runs, so it runs once even if the event is raised again
    // from inside it.
    animator.animationEnded += callDelegate([&] { std::exchange(onEnd, [] {})(); });
    animator.play(walk.get());
    setMode(CM_PHYSICSDRIVEN);
    EXPECT_EQ(ragdoll->controller.get_mode(), CM_ANIMATIONDRIVEN);
    expectBoneTypes(PT_KINEMATIC);

    doll->set_proxy(new Proxy(PT_DYNAMIC));
    const WeakPtr<Ragdoll> watched = ragdoll;
    onEnd = [&] {
        // The exchange empties the member first, while the temporary keeps the object alive until
        // set_proxy is done. After the next line the last handles are gone in the middle of
        // set_mode, which must cope with that.
        std::exchange(doll, nullptr)->set_proxy(nullptr);
        ragdoll.reset();
    };
    setMode(CM_PHYSICSDRIVEN);
    EXPECT_TRUE(watched.expired());
}

TEST_F(RagdollTest, OverridesAClipThatWasPlayingBeforeItCame) {
    doll = makeChain(2);
    const auto clip = makeClip(2, 1, 2, [](uint32_t, uint32_t bone) { return at(0, float(bone), 0); });
    doll->get_animator()->play(clip.get());
    doll->set_ragdoll(new Ragdoll);
    doll->get_ragdoll()->addBone("hand", "b1")->setPosition(2, 1, 0);
    scene->add(doll.get());
    step(3);
    // The bone is at (2, 1, 0) and was bound at (0, 1, 0), so its matrix moves points by (2, 0,
    // 0). The clip alone would give an X of 0.
    EXPECT_VEC3_NEAR(doll->get_skeleton()->getBoneMatrices()[1].column(3).xyz(), {2, 0, 0}, 1e-3f);
}

TEST_F(RagdollTest, LeavesTheObjectAloneWithoutARootOrJoints) {
    world->set_gravity(GRAVITY);
    ragdoll->addBone("bare", "b3");
    ragdoll->removeBone("r0");
    scene->add(doll.get());
    step(10);
    EXPECT_VEC3_NEAR(doll->get_position(), START);

    scene->remove(doll.get());
    const Vector3 left = ragBone(1).get_position();
    step(10);
    EXPECT_VEC3_NEAR(ragBone(1).get_position(), left);

    // The new root has a body but no joint to the rest. It falls about 0.15 in ten steps and takes
    // its bone along, while the object stays.
    ragdoll->addBone("r0", "b0")->set_proxy(new Proxy(PT_DYNAMIC));
    ragdoll->controller.set_mode(CM_CHARACTERDRIVEN);
    ragdoll->controller.set_mode(CM_PHYSICSDRIVEN);
    scene->add(doll.get());
    step(10);
    EXPECT_LT(skelBone(0).get_position().z, START.z - 0.1f);
    EXPECT_VEC3_NEAR(doll->get_position(), START);
}

TEST_F(RagdollTest, SceneSolvesTheIKOfItsBones) {
    setMode(CM_ANIMATIONDRIVEN);
    for (uint32_t i = 1; i < BODY_COUNT; ++i)
        new AngularIKJoint(&ragBone(i - 1), &ragBone(i), START + Vector3(0, float(i) - 0.5f, 0), Vector3::UNIT_Z, {},
                           {});
    const auto solver = makeShared<CCDIKSolver>();
    ragBone(2).set_IKSolver(solver.get());
    solver->set_tolerance(0.001f);
    solver->set_target(START + Vector3(1, 1, 0.5f));
    solver->enable();
    scene->add(doll.get());
    step(2);
    EXPECT_VEC3_NEAR(skelBone(2).get_position(), solver->get_target(), 2e-3f);
    EXPECT_VEC3_NEAR(ragBone(2).get_proxy()->getBodyPosition(), solver->get_target(), 2e-3f);
    expectSkeletonOnBodies();

    scene->remove(doll.get());
    // Nothing may solve for this target once the doll is out of the scene, so the bone stays on
    // the side of the first one.
    solver->set_target(START + Vector3(-1, 1, 0));
    step();
    EXPECT_GT(skelBone(2).get_position().x, START.x);
}

TEST_F(RagdollTest, ServesOneObjectAtATime) {
    world->set_gravity(GRAVITY);
    scene->add(doll.get());
    step();
    const Transform pose = skelBone(0).get_xForm();
    const auto other = makeChain(2);
    other->set_ragdoll(ragdoll.get());
    EXPECT_EQ(doll->get_ragdoll(), nullptr);
    EXPECT_EQ(ragBone(0).get_owner(), other.get());
    step(5);
    EXPECT_TRANSFORM_NEAR(skelBone(0).get_xForm(), pose);
    EXPECT_FALSE(doll->combine(other.get()));

    other->set_ragdoll(nullptr);
    EXPECT_EQ(ragdoll->getObject(), nullptr);
    EXPECT_EQ(takeLog(),
              (LogCapture::Lines{"WARNING - Couldn't combine objects. Combining ragdolls is not supported. Sorry!",
                                 "ERROR - Already have a ragdoll!"}));
}

/// Drops five handles in the given order, and uses what is left after each. With `inCallback` the scene is running.
void dropInOrder(std::span<const int> order, bool inCallback) {
    auto scene = makeShared<Scene>();
    auto doll = makeDoll(*scene->get_world());
    SharedPtr<Ragdoll> ragdoll = doll->get_ragdoll();
    SharedPtr<RagBone> bone = ragdoll->getBone("r0");
    SharedPtr<Proxy> proxy = bone->get_proxy();
    const WeakPtr<Ragdoll> watched = ragdoll;
    scene->add(doll.get());
    scene->update(20.0f);

    bool isDone = false;
    const auto dropAll = [&] {
        // Contacts can raise the collision event more than once, but the handles can be dropped
        // only once.
        if (std::exchange(isDone, true))
            return;
        for (const int part : order) {
            if (part == 0)
                scene.reset();
            else if (part == 1)
                doll.reset();
            else if (part == 2)
                ragdoll.reset();
            else if (part == 3)
                bone.reset();
            else
                proxy.reset();

            if (scene)
                scene->clear();
            // A running scene is not updated again from its own callback.
            if (scene && !inCallback)
                scene->update(20.0f);
            if (doll)
                doll->translate(0, 0, 1);
            if (ragdoll)
                ragdoll->controller.set_mode(part % 2 == 0 ? CM_ANIMATIONDRIVEN : CM_PHYSICSDRIVEN);
            if (bone)
                bone->applyIKPose(bone->get_owner() ? bone->get_owner()->get_xForm() : Transform());
        }
    };

    if (inCallback) {
        const auto obstacle = makeShared<Object>();
        // The sphere of radius 5 around this point encloses the whole doll, so its bodies touch it
        // from the first step on.
        obstacle->setPosition(START);
        obstacle->set_proxy(new Proxy(PT_STATIC));
        obstacle->get_proxy()->addSphere(5.0f);
        scene->add(obstacle.get());
        proxy->collision += callDelegate(dropAll);
        // The temporary handle keeps the scene alive until update() returns, as the callback
        // resets `scene` in the middle of it.
        SharedPtr<Scene>(scene)->update(50.0f);
    } else {
        dropAll();
    }
    // A ragdoll still alive here would be held by something other than the dropped handles, such
    // as a cycle. The flag shows that the callback did run.
    EXPECT_TRUE(isDone && watched.expired());
}

using RagdollLifetimeTest = testing::TestWithParam<bool>;

INSTANTIATE_TEST_SUITE_P(, RagdollLifetimeTest, testing::Bool());

TEST_P(RagdollLifetimeTest, HandlesGoInAnyOrder) {
    int order[5];
    // next_permutation reaches all 5! = 120 orders only if it starts from the sorted one, 0 to 4.
    std::iota(std::begin(order), std::end(order), 0);
    do {
        dropInOrder(order, GetParam());
    } while (std::next_permutation(std::begin(order), std::end(order)));
}

using RagdollAPITest = ScriptTest;

// The script first sets a mode and adds a bone without an object, and neither takes effect. Later
// a known name returns the bone that has it, a skeleton bone serves only one ragdoll bone at a
// time, and the bone without a proxy must not disturb settings that go to all bodies.
TEST_F(RagdollAPITest, ManagesBonesAndTheirProxies) {
    ScriptGlobals(engine()).function("Object@ chain()", [] { return makeChain(3); });
    EXPECT_TRUE(run(R"(
        Ragdoll ragdoll;
        ragdoll.controller.mode = CM_ANIMATIONDRIVEN;
        check(ragdoll.addBone("hip", "b0") is null && ragdoll.controller.mode == CM_PHYSICSDRIVEN);

        Object@ object = chain();
        @object.ragdoll = ragdoll;
        Bone@ arm = ragdoll.addBone("arm", "b1");
        check(object.ragdoll is ragdoll && arm.name == "arm" && arm.position.y == 1);
        check(cast<Object>(arm.owner) is object && ragdoll.addBone("arm", "b2") is arm);
        check(ragdoll.addBone("twin", "b1") is null && ragdoll.addBone("tail", "none") is null);
        check(ragdoll.getBone("arm") is arm && ragdoll.getBone("Arm") is null && ragdoll.getBone(0) is arm);
        check(ragdoll.getBoneCount() == 1 && ragdoll.getBone(1) is null);

        @arm.proxy = Proxy(PT_DYNAMIC);
        ragdoll.addBone("bare", "b2");
        ragdoll.gravity = Vector3(0, 0, -2);
        ragdoll.collisionGroupBitmask = 3;
        ragdoll.collidesWithBitmask = 5;
        check(ragdoll.gravity.z == -2 && ragdoll.collisionGroupBitmask == 3 && ragdoll.collidesWithBitmask == 5);
        check(arm.proxy.gravity.z == -2 && arm.proxy.collisionGroupBitmask == 3 && arm.proxy.collidesWithBitmask == 5);
        ragdoll.disable();
        check(!ragdoll.enabled() && !arm.proxy.enabled());
        ragdoll.controller.mode = CM_ANIMATIONDRIVEN;
        check(ragdoll.enabled() && arm.proxy.type == PT_KINEMATIC);

        ragdoll.removeBone("arm");
        ragdoll.removeBone("arm");
        check(ragdoll.getBoneCount() == 1 && arm.owner is null && ragdoll.addBone("twin", "b1") !is null);
    )"));
    // Comes from getBone(1) with a single bone present. Unknown names and the second removeBone
    // log nothing.
    EXPECT_EQ(log.lines(), LogCapture::Lines{"ERROR - Array index out of range!"});
}

} // namespace
} // namespace Zorvik::Test

/*
 * Runs the same checks on every kind of joint: holding and breaking, changes to the joined bodies,
 * degenerate input, and the order in which handles are let go. A table of factories makes each
 * kind between the same two places, and EveryJointTest takes its rows as parameters. Its holds()
 * is the common measure, as it loads the lower body and tells whether it stayed at rest. Machine
 * serves the lifetime tests, which drop its handles one by one and then check that nothing keeps
 * the joint alive.
 */
#include "physics/joints/BallJoint.h"
#include "physics/joints/ConeTwistJoint.h"
#include "physics/joints/GearJoint.h"
#include "physics/joints/HingeJoint.h"
#include "physics/joints/SixDofJoints.h"
#include "physics/joints/SliderJoint.h"
#include "physics/joints/TwoAxisJoints.h"
#include "support/FunctionDelegate.h"
#include "support/PhysicsFixture.h"

#include <algorithm>
#include <numeric>

// What all joints have in common.
namespace Zorvik::Test {
namespace {

constexpr Vector3 X = Vector3::UNIT_X;
constexpr Vector3 Y = Vector3::UNIT_Y;
constexpr Vector3 Z = Vector3::UNIT_Z;
constexpr Vector3 TOP{5, 3, 8};
constexpr Vector3 PIVOT{5, 3, 7};
constexpr Vector3 BOTTOM{5, 3, 6};

/// A joint that carries a body at `BOTTOM` from one at `TOP`, given the axes X and Y.
struct Kind {
    const char* name;
    // Whether the joint can go on with one body, pinned to the world, once the other has gone. The
    // rest let go instead.
    bool takesLoneBody;
    Joint* (*make)(World& world, Entity& a, Entity& b, const Vector3& axis1, const Vector3& axis2);
};

using Axis = const Vector3&;

// The names become part of the test names, so GoogleTest needs them to be unique and made of
// letters and digits.
const Kind KINDS[] = {
    {"Ball", true, [](World& w, Entity& a, Entity& b, Axis, Axis) -> Joint* { return w.createBallJoint(a, b, PIVOT); }},
    {"Hinge", true,
     [](World& w, Entity& a, Entity& b, Axis x, Axis) -> Joint* { return w.createHingeJoint(a, b, PIVOT, x); }},
    {"ConeTwist", true,
     [](World& w, Entity& a, Entity& b, Axis x, Axis y) -> Joint* {
         return w.createConeTwistJoint(a, b, PIVOT, x, y);
     }},
    {"Slider", true,
     [](World& w, Entity& a, Entity& b, Axis x, Axis) -> Joint* { return w.createSliderJoint(a, b, x); }},
    {"Gear", false,
     [](World& w, Entity& a, Entity& b, Axis x, Axis) -> Joint* { return w.createGearJoint(a, b, x, x); }},
    {"Generic", false, [](World& w, Entity& a, Entity& b, Axis, Axis) -> Joint* { return w.createGenericJoint(a, b); }},
    {"Spring", false, [](World& w, Entity& a, Entity& b, Axis, Axis) -> Joint* { return w.createSpringJoint(a, b); }},
    {"SpringHinge", false,
     [](World& w, Entity& a, Entity& b, Axis x, Axis y) -> Joint* {
         return w.createSpringHingeJoint(a, b, PIVOT, x, y);
     }},
    {"Universal", false,
     [](World& w, Entity& a, Entity& b, Axis x, Axis y) -> Joint* {
         return w.createUniversalJoint(a, b, PIVOT, x, y);
     }},
};

bool isFinite(const Entity& entity) {
    // A NaN or infinity in any component carries through to the sum, so one check covers them all.
    // Squaring also turns very large finite values into infinity, which counts as failure too.
    return std::isfinite(entity.get_position().length2() + entity.get_quaternion().length2() +
                         entity.get_linVel().length2() + entity.get_angVel().length2());
}

class EveryJointTest : public PhysicsTest, public testing::WithParamInterface<Kind> {
protected:
    Joint* join() { return GetParam().make(*world, *top, *bottom, X, Y); }

    /// Loads the lower body with an impulse of 1/6 in each step, in the way that the joint resists.
    bool holds() {
        // Gears resist only turning, so they get a torque. A slider along X gives way along X
        // alone, so the pull along Z suits it as well as the others.
        if (GetParam().name == std::string_view("Gear"))
            bottom->get_proxy()->set_torque(X * 10.0f);
        else
            bottom->get_proxy()->set_force(Z * -10.0f);
        // The load stays on after the call. A body that isn't held reaches a speed of about 5 in
        // this time, far above the 0.01 allowed.
        simulate(0.5f);
        return bottom->get_linVel().length() + bottom->get_angVel().length() < 0.01f;
    }

    // The base class is constructed before these members, so addBox() already has a scene to add
    // to.
    SharedPtr<Object> top = addBox(PT_STATIC, TOP);
    SharedPtr<Object> bottom = addBox(PT_DYNAMIC, BOTTOM);
};

INSTANTIATE_TEST_SUITE_P(, EveryJointTest, testing::ValuesIn(KINDS), [](const auto& info) { return info.param.name; });

TEST_P(EveryJointTest, HoldsUpToItsThreshold) {
    Joint* joint = join();
    // The six-axis constraints let a body off its place for one step, and then have to catch it.
    joint->setBreakingThreshold(0.4f);
    EXPECT_TRUE(holds());
    EXPECT_VEC3_NEAR(bottom->get_position(), BOTTOM, 1e-3f);
    EXPECT_TRUE(joint->enabled());

    // Each step's 1/6, about 0.167, is below 0.4 but above 0.15, so the same load now breaks the
    // joint.
    joint->setBreakingThreshold(0.15f);
    EXPECT_FALSE(holds());
    EXPECT_FALSE(joint->enabled());
}

TEST_P(EveryJointTest, KeepsHoldOfABodyThatChanges) {
    join();
    step();
    Proxy& proxy = *bottom->get_proxy();
    proxy.set_type(PT_KINEMATIC);
    step();
    proxy.set_type(PT_DYNAMIC);
    proxy.addSphere(0.5f);
    // This sets the proxy that the body already has, which must not cost it the joint.
    bottom->set_proxy(&proxy);
    EXPECT_TRUE(holds());

    bottom->setScale(0.5f);
    // Halving the body also shortens its arm to the pivot, so some kinds pull it to a new place.
    // It needs time to settle before its speed says anything.
    simulate(3.0f);
    EXPECT_TRUE(holds());
}

TEST_P(EveryJointTest, WaitsForItsDynamicBodyToEnterTheWorld) {
    scene->remove(top.get());
    scene->remove(bottom.get());
    join();
    step(2);
    // Only the lower body returns to the scene, so the joint has to start working although the
    // upper one stays outside.
    scene->add(bottom.get());
    EXPECT_TRUE(holds()) << "a static body needn't be in the world";
}

TEST_P(EveryJointTest, PinsOrFreesTheBodyThatIsLeft) {
    for (const bool isFirst : {false, true}) {
        const SharedPtr<Joint> joint = isFirst ? GetParam().make(*world, *bottom, *top, X, Y) : join();
        // This is far below the load of 1/6 in a step. Joints that take a lone body hold all the
        // same, so the threshold doesn't outlast the loss of the other body.
        joint->setBreakingThreshold(0.01f);
        scene->remove(top.get());
        EXPECT_EQ(holds(), GetParam().takesLoneBody);
        EXPECT_EQ(joint->enabled(), GetParam().takesLoneBody);

        scene->remove(bottom.get());
        // With both bodies gone, neither call has an effect: the joint stays disabled with a
        // threshold of 0. The test's own handle is the last one to it.
        joint->enable();
        joint->setBreakingThreshold(2.0f);
        EXPECT_FALSE(joint->enabled());
        EXPECT_EQ(joint->getBreakingThreshold(), 0.0f);
        EXPECT_EQ(joint.useCount(), 1u);
        top = addBox(PT_STATIC, TOP);
        bottom = addBox(PT_DYNAMIC, BOTTOM);
    }
}

TEST_P(EveryJointTest, LetsGoOfAReplacedProxyAndIsNotCopied) {
    join();
    step();
    const SharedPtr<Proxy> old = bottom->get_proxy();
    bottom->set_proxy(new Proxy(*old));
    EXPECT_FALSE(old->hasJoints());
    EXPECT_FALSE(holds());
}

TEST_P(EveryJointTest, SurvivesDegenerateInput) {
    // The pairs are zero, parallel, opposite and half missing, and in the last one the square of
    // 1e30 is too large for a float.
    const std::pair<Vector3, Vector3> axes[] = {{{}, {}}, {X, X}, {Z, -Z}, {Y, {}}, {X * 1e-5f, Y * 1e30f}};
    world->set_gravity(GRAVITY);
    scene->remove(bottom.get());
    for (const auto& [axis1, axis2] : axes) {
        bottom = addBox(PT_DYNAMIC, BOTTOM);
        // The joint is made while the upper body has no size, which would spoil any division by
        // its scale.
        top->setScale(0.0f);
        GetParam().make(*world, *top, *bottom, axis1, axis2);
        top->setScale(1.0f);
        bottom->setScale(2.0f);
        bottom->set_angVel({1, 2, 3});
        step(10);
        EXPECT_TRUE(isFinite(*bottom)) << axis1.toString().c_str() << axis2.toString().c_str();
        scene->remove(bottom.get());
    }
    EXPECT_EQ(log.errors(), LogCapture::Lines{});
    log.clear();

    bottom = addBox(PT_DYNAMIC, BOTTOM);
    GetParam().make(*world, *bottom, *bottom, X, Y);
    step(10);
    EXPECT_TRUE(isFinite(*bottom));
    EXPECT_EQ(log.errors(), LogCapture::Lines{"Joint connected twice to one body. Joint will have no effect"});
    log.clear();
}

using JointTest = PhysicsTest;

TEST_F(JointTest, JoinedBodiesCollideOnlyIfAsked) {
    const auto floor = addFloor();
    const auto solid = addBox(PT_DYNAMIC, {0, 0, 0.5f});
    const auto ghost = addBox(PT_DYNAMIC, {5, 0, 0.5f});
    // Lets contacts with the floor form before the joints are made.
    step(5);
    world->createSliderJoint(*solid, *floor, Z, true);
    world->createSliderJoint(*ghost, *floor, Z);
    simulate(1.0f);
    EXPECT_NEAR(solid->get_position().z, 0.5f, 0.01f);
    EXPECT_NEAR(ghost->get_linVel().z, -10.0f, 0.2f) << "the contacts from before must go too";
}

TEST_F(JointTest, IgnoresABodyThatItsProxyGetsLater) {
    const auto late = addObject(new Proxy(PT_NONE));
    const auto bare = addObject(nullptr);
    const Joint* hinge = world->createHingeJoint(*late, *bare, {}, Vector3::UNIT_Z);
    // The joint was made with no body on either side. Neither the new type nor the scaling, which
    // rebuilds working joints, may bring it to life.
    late->get_proxy()->set_type(PT_DYNAMIC);
    late->setScale(2.0f);
    step();
    EXPECT_FALSE(hinge->enabled());
}

TEST_F(JointTest, TakesUpALaterProxyOnlyWhenItIsRebuilt) {
    auto late = addObject(nullptr, TOP);
    const auto body = addBox(PT_DYNAMIC, BOTTOM);
    const SharedPtr<Joint> joint = world->createBallJoint(*late, *body, PIVOT);
    // Until now the joint pins the body to the world. The new proxy isn't noticed until setScale()
    // on the body rebuilds the joint, and when that proxy goes again, the body is pinned once
    // more.
    late->set_proxy(new Proxy(PT_DYNAMIC));
    EXPECT_FALSE(late->get_proxy()->hasJoints());

    body->setScale(2.0f);
    EXPECT_TRUE(late->get_proxy()->hasJoints());
    late->set_proxy(nullptr);
    world->set_gravity(GRAVITY);
    simulate(0.5f);
    EXPECT_VEC3_NEAR(body->get_position(), BOTTOM, 1e-3f);
}

/// Two joined bodies that touch, with a handle to everything.
struct Machine {
    static constexpr int PART_COUNT = 6;

    explicit Machine(const Kind& kind) {
        for (SharedPtr<Object>* object : {&a, &b}) {
            *object = makeShared<Object>();
            (*object)->setPosition(object == &a ? TOP : BOTTOM);
            (*object)->set_proxy(new Proxy(PT_DYNAMIC));
            (*object)->get_proxy()->addSphere(1.5f);
            scene->add(object->get());
        }
        proxy = b->get_proxy();
        joint = kind.make(*world, *a, *b, X, Y);
    }

    /// Lets go of one part, and uses what is left.
    void drop(int part) {
        if (part == 0)
            scene.reset();
        else if (part == 1)
            world.reset();
        else if (part == 2)
            std::exchange(a, nullptr)->setScene(nullptr);
        else if (part == 3)
            b.reset();
        else if (part == 4)
            proxy.reset();
        else
            joint.reset();

        if (b)
            b->applyScale(1.1f);
        if (joint)
            joint->setBreakingThreshold(joint->getBreakingThreshold() / 2.0f);
    }

    // The order matters: `world` is initialised from `scene`.
    SharedPtr<Scene> scene = makeShared<Scene>();
    SharedPtr<World> world = scene->get_world();
    SharedPtr<Object> a;
    SharedPtr<Object> b;
    SharedPtr<Proxy> proxy;
    SharedPtr<Joint> joint;
};

/// The parameter is the part that goes first.
using JointLifetimeTest = testing::TestWithParam<int>;

INSTANTIATE_TEST_SUITE_P(, JointLifetimeTest, testing::Range(0, Machine::PART_COUNT));

TEST_P(JointLifetimeTest, HandlesGoInAnyOrder) {
    int order[Machine::PART_COUNT];
    std::iota(std::begin(order), std::end(order), 0);
    // Moves the chosen part to the front and keeps the rest ascending: for 2, the order becomes 2
    // 0 1 3 4 5. next_permutation() needs that start to go through all 120 orders of the other
    // five.
    std::rotate(order, order + GetParam(), order + GetParam() + 1);
    size_t round = 0;
    do {
        // The nine kinds take turns, so each parameter tries every kind 13 or 14 times.
        Machine machine(KINDS[round++ % std::size(KINDS)]);
        const WeakPtr<Joint> joint = machine.joint;
        Event stepped;
        for (const int part : order) {
            if (machine.world)
                machine.world->update(World::STEP, stepped);
            machine.drop(part);
        }
        ASSERT_TRUE(joint.expired());
    } while (std::next_permutation(std::begin(order) + 1, std::end(order)));
}

TEST_P(JointLifetimeTest, HandlesGoInsideACollisionCallback) {
    for (const Kind& kind : KINDS) {
        Machine machine(kind);
        // This copy sits where the original does and touches it at once, which sets off the
        // callback.
        const auto bystander = makeShared<Object>(*machine.a, true);
        machine.scene->add(bystander.get());

        const WeakPtr<Joint> joint = machine.joint;
        bool hasDropped = false;
        bystander->get_proxy()->collision += callDelegate([&] {
            // Later contacts can call this again, when the handles are already null.
            if (std::exchange(hasDropped, true))
                return;
            // The scene is cleared while its update still runs, and before the loop, which lets go
            // of `machine.scene`.
            machine.scene->clear();
            for (int i = 0; i < Machine::PART_COUNT; ++i)
                machine.drop((GetParam() + i) % Machine::PART_COUNT);
        });
        // This handle keeps the scene alive until update() returns, as the callback drops the
        // machine's own.
        const SharedPtr<Scene> running = machine.scene;
        running->update(100.0f);
        EXPECT_TRUE(hasDropped);
        EXPECT_TRUE(joint.expired()) << kind.name;
    }
}

} // namespace
} // namespace Zorvik::Test

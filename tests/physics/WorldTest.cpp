/*
 * Checks the physics world through the scene that drives it: fixed steps with blending, contact
 * and friction, collision masks, ray picking, and a world that outlives its scene. The tests put
 * boxes into the fixture's scene, set values on their proxies, let time pass and compare the
 * outcome with one worked out by hand. Scene::update() takes milliseconds, while World::update()
 * and speeds count in seconds.
 */
#include "support/FunctionDelegate.h"
#include "support/PhysicsFixture.h"

#include <boost/function.hpp>

namespace Zorvik::Test {
namespace {

using WorldTest = PhysicsTest;

TEST_F(WorldTest, BodyFallsFreelyOnceThereIsGravity) {
    const auto box = addBox(PT_DYNAMIC, {0, 0, 100});
    simulate(0.5f);
    EXPECT_VEC3_NEAR(box->get_position(), Vector3(0, 0, 100));

    world->set_gravity(GRAVITY);
    simulate(1.0f);
    EXPECT_VEC3_NEAR(box->get_linVel(), GRAVITY, 1e-3f);
    // Each step moves by the velocity at its end, which adds half a step to the time.
    EXPECT_NEAR(box->get_position().z, 100.0f - 5.0f * (1.0f + World::STEP), 2e-3f);
}

TEST_F(WorldTest, StepsAreFixedAndEntitiesAreBlendedBetweenThem) {
    const auto box = addBox(PT_DYNAMIC);
    box->set_linVel({60, 0, 0});
    box->set_angVel({0, 0, 6});
    std::vector<float> positionsWhenStepped;
    scene->stepped += makeShared<FunctionDelegate>([&](std::span<const Argument> arguments) {
        EXPECT_EQ(arguments[0].value.asFloat, World::STEP);
        positionsWhenStepped.push_back(std::round(box->get_position().x * 1000.0f));
        return true;
    });

    // At 1/60 s a step, 40 ms hold two steps and leave 0.4 of a third. The box is shown that far
    // between its last two states: x = 1 + 0.4 = 1.4 and angle = 0.1 + 0.04 = 0.14. Listeners of
    // `stepped` see the unblended 1 and 2.
    scene->update(40.0f);
    EXPECT_EQ(positionsWhenStepped, (std::vector{1000.0f, 2000.0f}));
    EXPECT_NEAR(box->get_position().x, 1.4f, 1e-4f);
    EXPECT_QUAT_NEAR(box->get_quaternion(), Quaternion(Vector3::UNIT_Z, 0.14f), 1e-4f);

    // The remainder grows to 0.7 of a step, so x moves on although no step runs.
    scene->update(5.0f);
    EXPECT_EQ(positionsWhenStepped.size(), 2u);
    EXPECT_NEAR(box->get_position().x, 1.7f, 1e-4f);

    box->setPosition(50, 0, 0);
    scene->update(1.0f);
    EXPECT_NEAR(box->get_position().x, 50.0f, 1e-4f) << "nothing is blended across a jump";
}

TEST_F(WorldTest, BodyComesToRestOnAFloorAndSleeps) {
    addFloor();
    const auto box = addBox(PT_DYNAMIC, {0, 0, 2});
    simulate(4.0f);
    EXPECT_VEC3_NEAR(box->get_position(), Vector3(0, 0, 0.5f), 0.01f);
    EXPECT_FALSE(box->get_proxy()->enabled());
}

TEST_F(WorldTest, BounceKeepsTheProductOfTheBouncinesses) {
    addFloor()->get_proxy()->set_bounciness(0.5f);
    // Without gravity the ball keeps its speed on either side of the bounce, which leaves 6 * 0.5
    // * 0.8 = 2.4.
    world->set_gravity({});
    const auto ball = addObject(new Proxy(PT_DYNAMIC), {0, 0, 0.999f});
    ball->get_proxy()->addSphere(0.5f);
    ball->get_proxy()->set_bounciness(0.8f);
    ball->set_linVel({0, 0, -6});
    simulate(1.0f);
    EXPECT_NEAR(ball->get_linVel().z, 6.0f * 0.4f, 0.05f);
}

TEST_F(WorldTest, FrictionStopsASlideAfterTheDistanceThatItShould) {
    addFloor()->get_proxy()->set_friction(1.0f);
    const auto box = addBox(PT_DYNAMIC, {0, 0, 0.5f});
    box->get_proxy()->set_friction(0.25f);
    box->set_linVel({5, 0, 0});
    simulate(3.0f);
    // The distance is v * v / (2 * friction * g), where friction is the product 1 * 0.25. That
    // gives 25 / 5 = 5, reached after 2 of the 3 seconds.
    EXPECT_NEAR(box->get_position().x, 5.0f * 5.0f / (2.0f * 0.25f * 10.0f), 0.1f);
}

TEST_F(WorldTest, RollingFrictionSparesABodyThatCannotTurn) {
    addFloor()->get_proxy()->set_rollingFriction(0.3f);
    const auto locked = addBox(PT_DYNAMIC, {0, 0, 1});
    locked->get_proxy()->set_angularFactor({});
    const auto upright = addBox(PT_DYNAMIC, {3, 0, 1});
    upright->get_proxy()->set_angularFactor(Vector3::UNIT_Z);
    simulate(1.0f);
    EXPECT_VEC3_NEAR(locked->get_position(), Vector3(0, 0, 0.5f), 0.01f);
    EXPECT_VEC3_NEAR(upright->get_position(), Vector3(3, 0, 0.5f), 0.01f);
}

TEST_F(WorldTest, PausedWorldLetsGoOfAnObjectThatMovesOnToAnother) {
    const auto box = addBox(PT_DYNAMIC);
    box->set_linVel({60, 0, 0});
    step();
    scene->remove(box.get());

    const auto next = makeShared<Scene>();
    next->add(box.get());
    // The box enters with x = 1, and 1.25 steps show it at 1 + 0.25. The old scene's update must
    // not write a blended position of its own over that.
    next->update(World::STEP * 1250.0f);
    scene->update(0.0f);
    EXPECT_NEAR(box->get_position().x, 1.25f, 0.01f);
}

TEST_F(WorldTest, BodiesCollideOnlyWhenBothMasksAgree) {
    struct Case {
        zCollisionGroupBitmask group, collidesWith;
        bool lands;
    };
    Proxy& floor = *addFloor()->get_proxy();
    floor.set_collisionGroupBitmask(0b01);
    floor.set_collidesWithBitmask(0b10);
    // Each side's group must share a bit with the other's mask. In the second case the floor's
    // group misses the box's mask (0b01 & 0b10), in the third the box's group misses the floor's,
    // and group 0 matches no mask at all.
    for (const auto [group, collidesWith, lands] :
         {Case{0b10, 0b01, true}, {0b10, 0b10, false}, {0b01, 0b01, false}, {0, ALL_COLLISION_GROUPS, false}}) {
        const auto box = addBox(PT_DYNAMIC, {0, 0, 1});
        box->get_proxy()->set_collisionGroupBitmask(group);
        box->get_proxy()->set_collidesWithBitmask(collidesWith);
        simulate(1.0f);
        EXPECT_EQ(box->get_position().z > 0.0f, lands) << group << ' ' << collidesWith;
        scene->remove(box.get());
    }
}

TEST_F(WorldTest, RayPicksTheClosestObjectThatTheMasksAdmit) {
    const auto near = addBox(PT_STATIC, {3, 0, 0});
    const auto far = addBox(PT_DYNAMIC, {6, 0, 0});
    near->get_proxy()->set_collisionGroupBitmask(1);
    far->get_proxy()->set_collidesWithBitmask(4);

    // The callback runs once for each pick, even on a miss, when it gets a null object and zero
    // vectors.
    const auto expectPick = [&](uint32_t group, uint32_t collidesWith, Object* expected, float x) {
        int calls = 0;
        const auto check = [&](Scene* home, Object* object, const Vector3& point, const Vector3& normal) {
            ++calls;
            EXPECT_EQ(home, scene.get());
            EXPECT_EQ(object, expected);
            EXPECT_VEC3_NEAR(point, Vector3(x, 0, 0), 1e-3f);
            EXPECT_VEC3_NEAR(normal, expected ? -Vector3::UNIT_X : Vector3(), 1e-2f);
        };
        EXPECT_EQ(world->pickClosestObject({}, {10, 0, 0}, check, group, collidesWith), expected != nullptr);
        EXPECT_EQ(calls, 1);
    };
    // Mask 3 admits the near box's group 1. Mask 2 doesn't, so the ray goes on to the far box. Ray
    // group 1 also fails the far box's mask 4, which leaves nothing to hit.
    expectPick(4, 3, near.get(), 2.5f);
    expectPick(4, 2, far.get(), 5.5f);
    expectPick(1, 2, nullptr, 0.0f);
    EXPECT_TRUE(world->pickClosestObject({}, {10, 0, 0}, {}));
    EXPECT_FALSE(world->pickClosestObject({3, 0, 0}, {3, 0, 0}, {}));

    // A proxy without an object still stops the ray, but there is no object to report, so the pick
    // counts as a miss.
    const auto ownerless = makeShared<Proxy>(PT_STATIC);
    ownerless->addSphere(1.0f);
    world->addProxy(ownerless.get());
    EXPECT_FALSE(world->pickClosestObject({-5, 0, 0}, {10, 0, 0}, {})) << "it hides what is behind it";
}

TEST_F(WorldTest, IsCollidingTellsPenetrationEvenBetweenStaticBodies) {
    addFloor();
    // The underside is 0.01 above the floor, and 0.01 inside it after the move. No step runs in
    // between, so isColliding() must go by the present positions.
    const auto box = addBox(PT_STATIC, {0, 0, 0.51f});
    Proxy& proxy = *box->get_proxy();
    EXPECT_FALSE(proxy.isColliding());
    box->translate(0, 0, -0.02f);
    EXPECT_TRUE(proxy.isColliding());

    proxy.set_collidesWithBitmask(0);
    EXPECT_FALSE(proxy.isColliding());
    proxy.set_collidesWithBitmask(1);
    scene->remove(box.get());
    EXPECT_FALSE(proxy.isColliding());
    EXPECT_FALSE(addObject(new Proxy(PT_STATIC))->get_proxy()->isColliding()) << "it has no shape";
}

TEST_F(WorldTest, WorldThatIsKeptOutlivesItsScene) {
    const SharedPtr<World> kept = world;
    const auto box = addBox(PT_DYNAMIC);
    scene.reset();

    Event stepped;
    box->set_linVel({1, 0, 0});
    // Only handles keep the world and the box now. Bodies must still move, and a pick reports a
    // null scene.
    kept->update(0.1f, stepped);
    EXPECT_GT(box->get_position().x, 0.0f);
    kept->pickClosestObject({9, 9, 9}, {8, 8, 8},
                            [](Scene* home, Object*, const Vector3&, const Vector3&) { EXPECT_EQ(home, nullptr); });
}

} // namespace
} // namespace Zorvik::Test

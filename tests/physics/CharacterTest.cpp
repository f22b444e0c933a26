/*
 * Walks, drops, jumps and blocks a character in small scenes and compares where it ends up. The
 * constructor lays the floor, shapes the proxy `character` and gives it to the object `walker`,
 * then simulates until it has landed, so that tests begin on the ground. Tests steer and configure
 * mostly through the proxy and read the position from the object, which has to follow it.
 */
#include "physics/CharacterProxy.h"
#include "physics/MeshGeoms.h"
#include "physics/PlatformProxy.h"
#include "render/Mesh.h"
#include "scene/Link.h"
#include "support/FunctionDelegate.h"
#include "support/PhysicsFixture.h"

#include <boost/function.hpp>

namespace Zorvik::Test {
namespace {

using Lines = LogCapture::Lines;

/// A capsule 1.8 high and 0.8 wide that stands on a floor.
class CharacterTest : public PhysicsTest {
protected:
    // Height of the capsule's centre above the ground: half of the length 1.0 plus two radii of
    // 0.4.
    static constexpr float STANDING = 0.9f;

    CharacterTest() {
        addFloor();
        character->addCapsule(0.4f, 1.0f);
        // Put in 0.1 above its resting height, so it first has to drop onto the floor.
        walker = addObject(character.get(), {0, 0, 1});
        simulate(0.5f);
    }

    /// A ramp that rises along +X from x = 2.
    void addSlope(float degrees) {
        const auto slope = addObject(new Proxy(PT_STATIC), {2, 0, 0});
        // The box is sunk by half its thickness, so that its top passes through the object's
        // origin. The turn then pivots the surface about x = 2 at floor level, and the half on the
        // other side goes below the floor.
        slope->get_proxy()->addBox(40, 10, 1, 1, {{}, {0, 0, -0.5f}});
        slope->setRotation(Vector3::UNIT_Y, -toRadians(degrees));
    }

    void walk(float seconds) {
        // The movement outlasts this call: the character keeps walking until it is given another
        // velocity.
        character->move({2, 0, 0});
        simulate(seconds);
    }

    SharedPtr<CharacterProxy> character = world->createCharacterProxy();
    SharedPtr<Object> walker;
};

TEST_F(CharacterTest, WalksUntilItIsStoppedAndStillFallsThen) {
    EXPECT_TRUE(character->onGround());
    walk(2.0f);
    EXPECT_VEC3_NEAR(walker->get_position(), Vector3(4, 0, STANDING), 0.05f);

    character->move({});
    // Lifted without any movement of its own, the character must still come down.
    walker->translate(0, 0, 2);
    simulate(1.0f);
    EXPECT_VEC3_NEAR(walker->get_position(), Vector3(4, 0, STANDING), 0.05f);
}

TEST_F(CharacterTest, VelocityIsInUnitsASecond) {
    walker->set_linVel({0, 3, 0});
    simulate(1.0f);
    EXPECT_VEC3_NEAR(walker->get_position(), Vector3(0, 3, STANDING), 0.05f);
    EXPECT_VEC3_NEAR(walker->get_linVel(), Vector3(0, 3, 0), 1e-3f);
}

TEST_F(CharacterTest, ClimbsAStepAndStopsAtAWall) {
    // The step runs from x = 1 to 11 and is 0.25 high. The wall's near face is at 4, so the centre
    // stops a radius before it, at 3.6, although four seconds would carry it to 8.
    addBox(PT_STATIC, {6, 0, 0.125f}, {10, 10, 0.25f});
    addBox(PT_STATIC, {4.5f, 0, 2}, {1, 10, 4});
    walk(4.0f);
    EXPECT_VEC3_NEAR(walker->get_position(), Vector3(3.6f, 0, STANDING + 0.25f), 0.1f);
}

TEST_F(CharacterTest, SlidesAlongAWall) {
    // The near face is at 1, which leaves the centre at 0.6. The motion along Y goes on, with some
    // loss allowed from the 4 of a free walk.
    addBox(PT_STATIC, {1.5f, 0, 2}, {1, 40, 4});
    walker->set_linVel({2, 2, 0});
    simulate(2.0f);
    EXPECT_NEAR(walker->get_position().x, 0.6f, 0.1f);
    EXPECT_GT(walker->get_position().y, 3.0f);
}

TEST_F(CharacterTest, ClimbsAGentleSlope) {
    character->set_maxslope(toRadians(40.0f));
    addSlope(25.0f);
    // The foot is reached after one second. The other three cover 6 units, which at 25 degrees
    // rise by about 2.5 along the slope.
    walk(4.0f);
    EXPECT_GT(walker->get_position().z, STANDING + 2.0f);
}

TEST_F(CharacterTest, StopsAtASteepSlope) {
    character->set_maxslope(toRadians(40.0f));
    addSlope(60.0f);
    walk(4.0f);
    EXPECT_LT(walker->get_position().x, 2.3f);
    EXPECT_LT(walker->get_position().z, STANDING + 0.5f);
}

TEST_F(CharacterTest, JumpsAsHighAsItsSpeedCarriesIt) {
    character->set_jumpspeed(5.0f);
    character->jump();
    simulate(0.5f);
    // The rise is v * v / (2 * g) = 25 / 20 = 1.25, and its top is reached after v / g = 0.5
    // seconds, just the time simulated.
    EXPECT_NEAR(walker->get_position().z, STANDING + 5.0f * 5.0f / 20.0f, 0.1f);
    step(5);
    EXPECT_FALSE(character->onGround());

    // The character is falling by now. The impulse replaces that speed instead of adding to it,
    // and also overwrites the jump speed of 5.
    character->applyImpulse({0, 0, 2});
    EXPECT_NEAR(walker->get_linVel().z, 2.0f, 1e-5f);
    EXPECT_EQ(character->get_jumpspeed(), 2.0f);
    simulate(1.5f);
    EXPECT_TRUE(character->onGround());
}

TEST_F(CharacterTest, RidesAPlatformThatLinksItOnLanding) {
    const auto platform = addObject(world->createPlatformProxy(), {10, 0, 2});
    platform->get_proxy()->addBox(4, 4, 1);
    // Linking the translation alone makes the walker move along with the platform without turning
    // with it.
    platform->get_proxy()->collision +=
        callDelegate([&] { platform->get_link()->add(walker.get(), LM_RELATIVE, LT_TRANSLATION); });
    walker->setPosition(10, 0, 4);
    simulate(1.0f);
    ASSERT_EQ(platform->get_link()->count(), 1u);

    platform->set_linVel({0, 2, 0});
    simulate(3.0f);
    EXPECT_VEC3_NEAR(walker->get_position(), Vector3(10, 6, 2.5f + STANDING), 0.1f);

    // Five units along X take the walker over the edge, which is 2 from the platform's centre. The
    // link has to go without a call from the test, or the walker would still be carried.
    walk(2.5f);
    EXPECT_EQ(platform->get_link()->count(), 0u);
    EXPECT_NEAR(walker->get_position().z, STANDING, 0.05f);
}

TEST_F(CharacterTest, PassesThroughWhatItsMasksLeaveOut) {
    // The wall's group 2 and the character's mask 1 share no bit. If they collided, the walker
    // would stop at about 1.1 instead of reaching 4.
    addBox(PT_STATIC, {2, 0, 2}, {1, 10, 4})->get_proxy()->set_collisionGroupBitmask(2);
    character->set_collidesWithBitmask(1);
    walk(2.0f);
    EXPECT_NEAR(walker->get_position().x, 4.0f, 0.05f);
}

TEST_F(CharacterTest, JoinsAndLeavesTheWorldWithAnObjectThatIsInTheScene) {
    // Casts a ray along Y through the given x at height 1. The first two checks run without a step
    // in between, so a new position and the loss of the proxy must show in the world at once.
    const auto isHit = [&](float x) { return world->pickClosestObject({x, -5, 1}, {x, 5, 1}, {}); };
    walker->setPosition(8, 0, 1);
    EXPECT_TRUE(isHit(8));
    walker->set_proxy(nullptr);
    EXPECT_FALSE(isHit(8));
    step();

    walker->set_proxy(world->createCharacterProxy());
    walker->setPosition(20, 0, 3);
    simulate(1.5f);
    EXPECT_TRUE(isHit(20));
    EXPECT_NEAR(walker->get_position().z, 1.0f, 0.05f) << "a character without geometry is a unit sphere";
}

TEST_F(CharacterTest, NewGeometryReplacesTheOldAndKeepsTheSettings) {
    character->set_stepheight(0.5f);
    character->set_terminalspeed(20.0f);
    character->get_damping().setScale(0.25f, 1.5f);
    walker->setPosition(3, 0, 2);
    // The box takes the capsule's place, and its offset of 5 is dropped with a warning: the walker
    // rests at half of the height 3, not above it.
    character->addBox(1, 1, 3, 1, {{}, {0, 0, 5}});
    EXPECT_EQ(takeLog(), (Lines{"WARNING - Unsupported: Compound geometry in character proxy, only convex geometries "
                                "are allowed. Overwriting existing geometry.",
                                "WARNING - Unsupported: Geometry offsets in character proxy."}));
    simulate(1.0f);
    EXPECT_EQ(character->getGeoms().count(), 1u);
    EXPECT_VEC3_NEAR(walker->get_position(), Vector3(3, 0, 1.5f), 0.06f);
    EXPECT_EQ(character->get_stepheight(), 0.5f);
    EXPECT_EQ(character->get_terminalspeed(), 20.0f);
    EXPECT_EQ(character->get_damping().getLinScale(), 0.25f);
    // The scale of 1.5 set above has been limited to 1.
    EXPECT_EQ(character->get_damping().getAngScale(), 1.0f);

    walker->setScale(0.5f);
    simulate(1.0f);
    EXPECT_NEAR(walker->get_position().z, 0.75f, 0.06f);
}

TEST_F(CharacterTest, TakesAConeAndAHullThatIsFilledLater) {
    character->addCone(1, 1);
    step();
    // The hull goes through a step without a single vertex, and the ones added later must still
    // reach the shape that collides.
    ConvexHullGeom& hull = *character->addConvexHull();
    step();
    for (uint32_t i = 0; i < 8; ++i)
        hull.addVertex(cubeMesh()->positions[i]);
    simulate(1.0f);
    EXPECT_NEAR(walker->get_position().z, 0.54f, 0.06f);
    // One warning for each replacement, of the capsule by the cone and of the cone by the hull;
    // adding vertices logs nothing.
    EXPECT_EQ(takeLog().size(), 2u);
}

TEST_F(CharacterTest, UpFollowsTheEntityAndTheGravity) {
    EXPECT_VEC3_NEAR(character->get_gravity(), GRAVITY);
    character->disableWorldGravity();
    // A zero vector sets no direction of its own, so up is the entity's Z axis, which a quarter
    // turn about X takes to -Y.
    character->set_up({});
    EXPECT_VEC3_NEAR(character->get_up(), Vector3::UNIT_Z);
    walker->setRotation(Vector3::UNIT_X, PI / 2.0f);
    EXPECT_VEC3_NEAR(character->get_up(), -Vector3::UNIT_Y);

    // A gravity of its own outranks the entity's rotation: up is now opposite to it. Entering the
    // scene again must not bring back the world's gravity while that is disabled.
    character->set_gravity({3, 0, 0});
    EXPECT_VEC3_NEAR(character->get_up(), -Vector3::UNIT_X);
    walker->setScene(scene.get());
    EXPECT_VEC3_NEAR(character->get_gravity(), Vector3(3, 0, 0));

    character->enableWorldGravity();
    world->set_gravity(GRAVITY * 2.0f);
    walker->setScene(scene.get());
    EXPECT_TRUE(character->worldGravityEnabled());
    EXPECT_VEC3_NEAR(character->get_gravity(), GRAVITY * 2.0f);
}

TEST_F(CharacterTest, IsInertOnceItsWorldIsGone) {
    // The world goes with its scene, while the fixture still holds the character and the walker.
    // From here on setters must have no effect and getters give zero, even after the walker joins
    // another scene.
    scene.reset();
    character->set_stepheight(1.0f);
    character->jump();
    character->get_damping().setLinScale(0.5f);
    character->addSphere(1.0f);
    walker->setScale(2.0f);
    makeShared<Scene>()->add(walker.get());

    EXPECT_EQ(character->get_stepheight(), 0.0f);
    EXPECT_EQ(character->get_damping().getLinScale(), 0.0f);
    EXPECT_FALSE(character->onGround());
}

} // namespace
} // namespace Zorvik::Test

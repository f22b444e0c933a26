/*
 * Checks how animation drives physical bodies: along a path, against a wall, and as particles that
 * are emitted or spawned. Most tests let `simulate()` run an animator or emitter and then look at
 * where the body is. `steer()` instead calls an `EntityController` directly and without
 * simulating, so that the body stays put and the force on its proxy can be worked out by hand.
 */
#include "animation/Animator.h"
#include "animation/Blender.h"
#include "animation/Emitter.h"
#include "animation/ObjectAnimation.h"
#include "support/PhysicsFixture.h"
#include "support/SceneFixtures.h"

namespace Zorvik::Test {
namespace {

class AnimatedBodyTest : public PhysicsTest {
protected:
    /// Has the object go 4 along X and turn by 1 about Z, in two seconds.
    static void playPath(Object& object) {
        // At half a frame a second, the way from the first frame to the second takes two seconds.
        const auto path = makeShared<ObjectAnimation>("path", 0.5f);
        path->addFrame(Vector3(), Quaternion());
        path->addFrame(Vector3(4, 0, 0), Quaternion(Vector3::UNIT_Z, 1.0f));
        path->build(IM_LINEAR);
        object.set_animator(new Animator);
        object.get_animator()->play(path.get(), false);
    }

    /// One update, a second long, towards that position.
    static void steer(EntityController& controller, Object& object, const Vector3& desired) {
        // A single state of full weight blends to `desired` itself, and the flag limits it to the
        // position.
        Blender blender;
        blender.add({{}, desired}, 1.0f, Observable::UPDATE_POSITION);
        blender.resolve();
        controller.active = true;
        controller.update(object, blender, 1.0f);
    }
};

TEST_F(AnimatedBodyTest, BodyFollowsRootMotionAndStopsWithIt) {
    for (const zProxyType type : {PT_DYNAMIC, PT_KINEMATIC}) {
        const auto box = addBox(type, {}, {2, 2, 2});
        playPath(*box);
        simulate(1.0f);
        EXPECT_VEC3_NEAR(box->get_position(), Vector3(2, 0, 0), 0.05f);
        EXPECT_QUAT_NEAR(box->get_quaternion(), Quaternion(Vector3::UNIT_Z, 0.5f), 0.01f);

        // Runs a second beyond the end of the path, by when no velocity, force or torque may be
        // left over from following it.
        simulate(2.0f);
        EXPECT_VEC3_NEAR(box->get_position(), Vector3(4, 0, 0), 0.05f);
        EXPECT_TRUE(box->get_linVel().isZero() && box->get_angVel().isZero());
        EXPECT_TRUE(box->get_proxy()->get_force().isZero() && box->get_proxy()->get_torque().isZero());
        // Makes room for the box of the other type, which is added at the same place.
        scene->remove(box.get());
    }
}

TEST_F(AnimatedBodyTest, WallStopsADynamicBodyOnItsPath) {
    // The near face of the wall is at 2.5 - 0.5 = 2, well short of the path's end at 4.
    addBox(PT_STATIC, {2.5f, 0, 0}, {1, 10, 10});
    const auto box = addBox(PT_DYNAMIC);
    playPath(*box);
    box->get_animator()->controller.maxforce = 50.0f;
    // Stops just before the path ends, while the controller still pushes towards it; the force
    // must then be at its limit.
    simulate(1.9f);
    EXPECT_LT(box->get_position().x, 1.55f);
    EXPECT_NEAR(box->get_proxy()->get_force().length(), 50.0f, 1e-3f);
}

TEST_F(AnimatedBodyTest, ForceCorrectsForWhereTheBodyWasToldToBe) {
    const auto box = addBox(PT_DYNAMIC);
    box->get_proxy()->set_mass(0.2f);
    // The three gains differ so that each term can be told apart in the sums below.
    EntityController controller;
    controller.posProportionalGain = 2.0f;
    controller.posIntegralGain = 3.0f;
    controller.posDifferentialGain = 5.0f;

    steer(controller, *box, {1, 0, 0});
    EXPECT_NEAR(box->get_proxy()->get_force().x, 1.0f, 1e-5f) << "no error yet, and a mass of at least 1";
    box->get_proxy()->set_mass(10.0f);
    // The body hasn't moved although it was told to go to 1, so the error is now 1. To the 1 for
    // the way to go come 2 for the error, 3 for its sum and 5 for its rise from 0, all times the
    // mass: 110.
    steer(controller, *box, {1, 0, 0});
    EXPECT_NEAR(box->get_proxy()->get_force().x, 10.0f * (1 + 2 + 3 + 5), 1e-4f);
    // The error stays 1, so the differential term drops out while the sum grows to 2: 10 * (1 + 2
    // + 6) = 90.
    steer(controller, *box, {1, 0, 0});
    EXPECT_NEAR(box->get_proxy()->get_force().x, 10.0f * (1 + 2 + 2 * 3), 1e-4f);
}

TEST_F(AnimatedBodyTest, ParticlesWithABodyFly) {
    const auto bullet = makeShared<Object>();
    bullet->set_proxy(new Proxy(PT_DYNAMIC));
    bullet->get_proxy()->addSphere(0.1f);
    const auto emitter = makeShared<Emitter>();
    scene->add(emitter.get());
    emitter->addObjects(bullet.get(), 1);
    emitter->setVelocity(3.0f);
    emitter->emit();
    simulate(1.0f);

    const std::vector<Object*> objects = objectsIn(*scene);
    ASSERT_EQ(objects.size(), 2u);
    // The order of the objects isn't fixed. The comparison is 1 if the emitter comes first and 0
    // if not, which in both cases is the index of the other object.
    EXPECT_VEC3_NEAR(objects[objects[0] == emitter.get()]->get_position(), Vector3(0, 3, 0), 1e-3f);
}

TEST_F(AnimatedBodyTest, ParticleThatIsNoObjectIsWokenAndEntersTheWorldAlone) {
    const auto entity = makeShared<Entity>();
    entity->set_proxy(new Proxy(PT_DYNAMIC));
    // Spawning has to enable the proxy again, or the entity would not fall.
    entity->get_proxy()->disable();
    log.clear();
    world->set_gravity(GRAVITY);

    Vector3 point;
    Particle particle(entity, Particle::ENDLESS, &point);
    particle.spawn(*scene, {1, 0, 0}, {}, {});
    simulate(1.0f);
    // A second of fall at 10 gives 10 / 2 = 5 downwards, while X keeps the place of the spawn.
    EXPECT_VEC3_NEAR(point, Vector3(1, 0, -5), 0.1f);
}

} // namespace
} // namespace Zorvik::Test

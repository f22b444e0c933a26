/*
 * Checks how an `EntityController` moves bodies along clips, and how bones, particles and joints
 * work together with physics. Some tests let the simulation run and compare poses. Others call the
 * controller directly through `steer` and compare force and torque with hand calculations. There
 * the step is half a second, so from rest a distance d asks for a speed of 2 * d and a force of
 * mass * 2 * d / 0.5.
 */
#include "animation/Emitter.h"
#include "animation/ObjectAnimation.h"
#include "animation/ik/LimitedIKJoints.h"
#include "physics/Proxy.h"
#include "support/PhysicsFixture.h"
#include "support/Rigs.h"
#include "support/SceneFixtures.h"

namespace Zorvik::Test {
namespace {

class AnimationWithPhysicsTest : public PhysicsTest {
protected:
    /// Has the object go 3 along X and turn by 1 about Z, in one second.
    static Animator& playSlide(Object& object) {
        const auto clip = makeShared<ObjectAnimation>("slide");
        clip->addFrame(Vector3::ZERO, Quaternion());
        clip->addFrame(Vector3(3, 0, 0), aboutZ(1));
        clip->build(IM_LINEAR);
        object.set_animator(new Animator);
        object.get_animator()->play(clip.get(), false);
        return *object.get_animator();
    }

    /// One update of `controller` towards `desired`, with a step of half a second.
    static void steer(EntityController& controller, Object& object, const Transform& desired) {
        Blender blender;
        blender.add(desired, 1, Observable::UPDATE_ALL);
        blender.resolve();
        // The controller is run here without an animator, so it has to be switched on by hand.
        controller.active = true;
        controller.update(object, blender, 0.5f);
    }
};

TEST_F(AnimationWithPhysicsTest, ABodyFollowsItsClipAndStopsWithIt) {
    for (const zProxyType type : {PT_KINEMATIC, PT_DYNAMIC}) {
        SCOPED_TRACE(type);
        // Keeps the two bodies apart, as both are in the same world.
        const float y = 10 * float(type);
        const auto box = addBox(type, {0, y, 0});
        Animator& animator = playSlide(*box);
        simulate(0.5f);
        EXPECT_TRANSFORM_NEAR(box->get_xForm(), {aboutZ(0.5f), {1.5f, y, 0}}, 0.01f);

        animator.pauseAll();
        simulate(0.5f);
        EXPECT_TRANSFORM_NEAR(box->get_xForm(), {aboutZ(0.5f), {1.5f, y, 0}}, 0.01f);

        animator.resumeAll();
        // Only half a second of the clip is left, so this also runs past its end, where velocity,
        // force and torque must be gone.
        simulate(1);
        EXPECT_TRANSFORM_NEAR(box->get_xForm(), {aboutZ(1), {3, y, 0}}, 0.01f);
        EXPECT_TRUE(box->get_linVel().isZero() && box->get_angVel().isZero());
        EXPECT_TRUE(box->get_proxy()->get_force().isZero() && box->get_proxy()->get_torque().isZero());
    }
}

TEST_F(AnimationWithPhysicsTest, AWallStopsADynamicBodyOnItsPath) {
    addBox(PT_STATIC, {2, 0, 0}, {1, 10, 10});
    const auto box = addBox(PT_DYNAMIC);
    playSlide(*box).controller.maxforce = 50;
    // By now the clip itself is at 3 * 0.95 = 2.85, past the wall's centre. It hasn't ended, so
    // the controller still pushes, with as much force as `maxforce` lets through.
    simulate(0.95f);
    EXPECT_LT(box->get_position().x, 1.05f);
    EXPECT_NEAR(box->get_proxy()->get_force().length(), 50, 1e-3f);
}

TEST_F(AnimationWithPhysicsTest, ForceAndTorqueReachThePoseInOneStep) {
    const auto box = addBox(PT_DYNAMIC, {1, 0, 0});
    Proxy& body = *box->get_proxy();
    body.setMassProps(5, {1, 2, 3});
    box->set_linVel({0, 1, 0});

    // The body has to reach 4 along X within the step and lose its 1 along Y.
    EntityController plain;
    // From x = 1 to 3 in half a second takes a speed of 4, so the force is 5 * 4 / 0.5 = 40, and 5
    // * -1 / 0.5 = -10 stops the drift. The turn counts as 2 * sin(0.5) rather than 1, which with
    // an inertia of 3 gives 3 * 2 * sin(0.5) / 0.5 / 0.5 = 24 * sin(0.5).
    steer(plain, *box, {aboutZ(1), {3, 0, 0}});
    EXPECT_VEC3_NEAR(body.get_force(), {40, -10, 0});
    EXPECT_VEC3_NEAR(body.get_torque(), {0, 0, 24 * std::sin(0.5f)}, 1e-4f);

    body.set_mass(0.2f);
    box->set_linVel({});
    plain.maxtorque = 2;
    steer(plain, *box, {aboutZ(1), {3, 0, 0}});
    EXPECT_VEC3_NEAR(body.get_force(), {8, 0, 0}) << "a light body is pushed as if it weighed 1";
    EXPECT_VEC3_NEAR(body.get_torque(), {0, 0, 2});
}

TEST_F(AnimationWithPhysicsTest, GainsCorrectForWhereTheBodyWasToldToBe) {
    const auto box = addBox(PT_DYNAMIC);
    Proxy& body = *box->get_proxy();
    body.setMassProps(10, {1, 1, 3});
    EntityController controller;
    controller.posProportionalGain = 2;
    controller.posIntegralGain = 6;
    controller.posDifferentialGain = 2.5f;
    controller.ornProportionalGain = 7;
    controller.ornIntegralGain = 8;
    controller.ornDifferentialGain = 2;

    // The body never moves. So the error is 0 at first, and then the whole way, where it stays and adds up.
    const struct {
        float push;
        float twist;
    } factors[] = {{1, 1}, {1 + 2 + 3 + 5, 1 + 7 + 4 + 4}, {1 + 2 + 2 * 3, 1 + 7 + 2 * 4}};
    // The second push adds 2 * 1 for the error, 6 * 1 * 0.5 for its sum over time and 2.5 * 1 /
    // 0.5 for its change to the plain 1. In the third the sum has doubled and the change is 0.
    for (const auto& [push, twist] : factors) {
        steer(controller, *box, {aboutZ(0.2f), {1, 0, 0}});
        EXPECT_VEC3_NEAR(body.get_force(), {40 * push, 0, 0}, 1e-3f);
        EXPECT_VEC3_NEAR(body.get_torque(), {0, 0, 24 * std::sin(0.1f) * twist}, 1e-3f);
    }
}

TEST_F(AnimationWithPhysicsTest, BonesMoveSmoothlyBetweenStepsAndTheBodyStays) {
    const auto object = makeChain(2);
    object->set_proxy(new Proxy(PT_KINEMATIC));
    scene->add(object.get());
    object->get_animator()->play(makeWalk(61, 60).get());
    scene->update(2.1f * World::STEP * 1000);
    for (int frame = 1; frame <= 10; ++frame) {
        // At 0.4 of a step per frame, some frames pass without completing a physics step, as from
        // 2.1 to 2.5 and 2.9. The bone has to move on even then.
        scene->update(0.4f * World::STEP * 1000);
        EXPECT_VEC3_NEAR(object->get_skeleton()->getBone(1)->get_position(), {2.1f + 0.4f * float(frame), 1, 0}, 1e-3f);
    }
    EXPECT_VEC3_NEAR(object->get_position(), {});
}

TEST_F(AnimationWithPhysicsTest, AParticleWithABodyFliesInEachOfItsLives) {
    const auto spark = addBox(PT_DYNAMIC);
    scene->remove(spark.get());
    const auto emitter = makeShared<Emitter>();
    scene->add(emitter.get());
    emitter->setVelocity(2);
    emitter->addObjects(spark.get(), 1, 2);
    for (int life = 0; life < 2; ++life) {
        emitter->emit(1, true);
        simulate(1);
        std::vector<Object*> objects = objectsIn(*scene);
        // The emitter is in the scene as well and isn't counted.
        std::erase(objects, emitter.get());
        ASSERT_EQ(objects.size(), 1u);
        EXPECT_VEC3_NEAR(objects[0]->get_position(), {0, 2, 0}, 0.05f);
        objects[0]->get_proxy()->disable();
        emitter->emit(0);
    }
}

TEST_F(AnimationWithPhysicsTest, AParticleThatIsNoObjectIsWokenAndEntersTheWorldAlone) {
    const auto entity = makeShared<Entity>();
    entity->set_proxy(new Proxy(PT_DYNAMIC));
    entity->get_proxy()->disable();
    log.clear();
    world->set_gravity(GRAVITY);

    Vector3 point;
    Particle particle(entity, Particle::ENDLESS, &point);
    particle.spawn(*scene, {1, 0, 0}, {}, {});
    // Started at rest, the body falls by half the gravity in one second, which `point` reports as
    // about -5 along Z.
    simulate(1.0f);
    EXPECT_VEC3_NEAR(point, Vector3(1, 0, -5), 0.1f);
}

TEST_F(AnimationWithPhysicsTest, IKSeesABoneAtItsCentreOfMass) {
    const auto bone = makeShared<Bone>("limb");
    bone->setPosition(1, 0, 0);
    bone->set_proxy(new Proxy(PT_DYNAMIC));
    log.clear();
    // Puts the centre of mass 2 along Y from the bone's own place at (1, 0, 0), hence the expected
    // (1, 2, 0).
    bone->get_proxy()->set_centerOfMassOffset({0, 2, 0});
    EXPECT_VEC3_NEAR(IKJoint::boneWorldTransform(*bone).get_position(), {1, 2, 0});
}

} // namespace
} // namespace Zorvik::Test

/*
 * Checks by numbers how each kind of joint moves, limits or drives a body. A test joins a dynamic
 * cube to a fixed body, loads it with press() or gives it a speed, and compares where it ends up
 * with a value from mechanics. The world has no gravity unless a test sets it, so the cube moves
 * only by what the test applies. Tests that try several set-ups call restart() before each one and
 * take a new joint pointer afterwards.
 */
#include "physics/joints/BallJoint.h"
#include "physics/joints/ConeTwistJoint.h"
#include "physics/joints/HingeJoint.h"
#include "physics/joints/SixDofJoints.h"
#include "physics/joints/SliderJoint.h"
#include "physics/joints/TwoAxisJoints.h"
#include "support/PhysicsFixture.h"

#include <functional>

namespace Zorvik::Test {
namespace {

constexpr Vector3 X = Vector3::UNIT_X;
constexpr Vector3 Y = Vector3::UNIT_Y;
constexpr Vector3 Z = Vector3::UNIT_Z;

/// Away from the origin, where a frame that has lost its place would go unnoticed.
constexpr Vector3 HOME{4, -3, 6};

/// Of the unit cube, whose mass is 1, about any axis through its centre.
constexpr float INERTIA = 1.0f / 6.0f;

class JointMechanicsTest : public PhysicsTest {
protected:
    /// Replaces the two bodies. The cube is at `HOME`, and the fixed body a step along X from it.
    void restart() {
        // On the first call, from SetUp(), both handles are still null, so remove() gets null
        // pointers here.
        scene->remove(fixed.get());
        scene->remove(cube.get());
        fixed = addBox(PT_STATIC, HOME + X);
        cube = addBox(PT_DYNAMIC, HOME);
        // A cube that fell asleep would stop answering to the small loads that some tests apply.
        proxy().get_autodisable().disable();
    }

    void SetUp() override { restart(); }

    [[nodiscard]] Proxy& proxy() const { return *cube->get_proxy(); }
    [[nodiscard]] Vector3 displacement() const { return cube->get_position() - HOME; }

    /// Until the cube has come to rest against whatever stops it.
    void press(const Vector3& force, const Vector3& torque = {}) {
        proxy().get_damping().setScale(0.95f, 0.95f);
        proxy().set_force(force);
        proxy().set_torque(torque);
        simulate(4.0f);
    }

    // The tolerance is for the rotation alone. The cube's centre must stay at `HOME` within 0.01
    // in any case, so this suits only joints that turn it about its own centre.
    void expectTurned(const Vector3& axis, float angle, float tolerance = 0.01f) const {
        EXPECT_QUAT_NEAR(cube->get_quaternion(), Quaternion(axis, angle), tolerance);
        EXPECT_VEC3_NEAR(displacement(), {}, 0.01f);
    }

    SharedPtr<Object> fixed;
    SharedPtr<Object> cube;
};

TEST_F(JointMechanicsTest, PendulumsKeepTheirLengthAndPeriod) {
    constexpr float LENGTH = 2.0f;
    const Vector3 pivot = HOME + Z * LENGTH;
    // The second ball joint gets its pivot relative to each body instead of in world space. All
    // five must swing alike in the XZ plane.
    const std::function<void()> pendulums[] = {
        [&] { world->createBallJoint(*fixed, *cube, pivot); },
        [&] { world->createBallJoint(*fixed, *cube, pivot - fixed->get_position(), Z * LENGTH); },
        [&] { world->createHingeJoint(*fixed, *cube, pivot, Y); },
        [&] { world->createConeTwistJoint(*fixed, *cube, pivot, X, Y); },
        [&] { world->createUniversalJoint(*fixed, *cube, pivot, Y, X); },
    };
    // This is the period of a rigid pendulum for small swings, with the inertia moved to the
    // pivot: TAU * sqrt((1/6 + 4) / (10 * 2)) is about 2.87 s. A push of 0.3 swings it by only
    // about 0.07 rad, which is small enough for the formula.
    const float period = TAU * std::sqrt((INERTIA + LENGTH * LENGTH) / (-GRAVITY.z * LENGTH));
    world->set_gravity(GRAVITY);
    for (const auto& hang : pendulums) {
        restart();
        hang();
        cube->set_linVel(X * 0.3f);
        float halfPeriod = 0.0f;
        // The cube starts at x = 0 and comes back there after half a period, so the test of x has
        // to follow the first step. The second condition ends the loop for a cube that never
        // returns.
        do {
            step();
            halfPeriod += World::STEP;
            ASSERT_NEAR(cube->get_position().distance(pivot), LENGTH, 0.005f);
        } while (displacement().x > 0.0f && halfPeriod < period);
        EXPECT_NEAR(halfPeriod, period / 2.0f, 2.0f * World::STEP);
    }
}

TEST_F(JointMechanicsTest, PivotsGrowWithTheirBody) {
    const Vector3 pivot = HOME + Z;
    const std::function<Joint*()> joints[] = {
        [&] { return world->createBallJoint(*fixed, *cube, pivot); },
        [&] { return world->createHingeJoint(*fixed, *cube, pivot, Y); },
        [&] { return world->createConeTwistJoint(*fixed, *cube, pivot, X, Y); },
        [&] {
            Joint* lone = world->createHingeJoint(*fixed, *cube, pivot, Y);
            // The hinge goes on with the cube alone, pinned to the world at the same pivot.
            // restart() later removes the fixed body a second time.
            scene->remove(fixed.get());
            return lone;
        },
    };
    for (const auto& hang : joints) {
        restart();
        hang();
        // The pivot lies 1 above the cube's centre, in the cube's own frame, so scale 2 puts it 2
        // away. With no gravity, a pull along X swings the cube out until it trails the pivot in
        // that direction.
        cube->setScale(2.0f);
        press(X * 10.0f);
        EXPECT_VEC3_NEAR(cube->get_position(), pivot + X * 2.0f, 0.05f);

        // It has swung a quarter turn since the joint was made.
        cube->setScale(3.0f);
        press(X * 10.0f);
        EXPECT_VEC3_NEAR(cube->get_position(), pivot + X * 3.0f, 0.01f);
        EXPECT_QUAT_NEAR(cube->get_quaternion(), Quaternion(Y, -PI / 2.0f), 0.01f);
    }

    restart();
    const TwoAxisJoint* universal = world->createUniversalJoint(*fixed, *cube, HOME, X, Y);
    const TwoAxisJoint* wheel = world->createSpringHingeJoint(*fixed, *cube, HOME, X, Y);
    // The pivot is at -X from the fixed body's centre, and doubling makes that -2X: HOME + X - 2X
    // = HOME - X. The cube stays where it is all the same.
    fixed->setScale(2.0f);
    press({});
    EXPECT_VEC3_NEAR(universal->getPivot(), HOME - X);
    EXPECT_VEC3_NEAR(wheel->getPivot(), HOME - X);
    expectTurned(X, 0.0f);
}

TEST_F(JointMechanicsTest, MovingAPivotMovesTheBody) {
    BallJoint* ball = world->createBallJoint(*fixed, *cube, HOME);
    // Ball pivots are set relative to their body, so this one lies at HOME + X + Z. The hinge
    // below takes its pivot in world space.
    ball->setPivot1(Z);
    press({});
    EXPECT_VEC3_NEAR(displacement(), X + Z, 0.01f);

    restart();
    HingeJoint* hinge = world->createHingeJoint(*fixed, *cube, HOME, Z);
    hinge->setPivot1(HOME + Y);
    press({});
    EXPECT_VEC3_NEAR(displacement(), Y, 0.01f);
    // The hinge no longer holds the cube in place, so the speed survives the step, less a little
    // for the damping that press() left on.
    hinge->setAngularOnly(true);
    cube->set_linVel(X);
    step();
    EXPECT_GT(cube->get_linVel().x, 0.9f);
}

TEST_F(JointMechanicsTest, HingeStopsAtItsLimitsUntilItIsRebuilt) {
    const Vector3 axis{0, 3, 4};
    HingeJoint* hinge = world->createHingeJoint(*fixed, *cube, HOME, axis);
    hinge->setLowerAngLimit(-0.25f);
    hinge->setUpperAngLimit(0.5f);
    hinge->setSoftness(0.8f);
    // Only the part along the axis turns the cube: (Z + X) along (0, 0.6, 0.8) is 0.8, towards the
    // upper limit, and -Z gives -0.8, towards the lower one.
    press({}, Z + X);
    expectTurned(axis, 0.5f);
    EXPECT_NEAR(hinge->getAngle(), 0.5f, 0.01f);
    press({}, -Z);
    expectTurned(axis, -0.25f);
    EXPECT_EQ(hinge->getAxis2(), axis);

    // Losing a body rebuilds the hinge. The limits are gone afterwards, and a lower limit above
    // the upper one stands for free turning, while the softness is kept.
    scene->remove(fixed.get());
    EXPECT_GT(hinge->getLowerAngLimit(), hinge->getUpperAngLimit());
    EXPECT_EQ(hinge->getSoftness(), 0.8f);
}

TEST_F(JointMechanicsTest, HingeTakesANewAxis) {
    HingeJoint* hinge = world->createHingeJoint(*fixed, *cube, HOME, Z);
    // The axis needn't have unit length. The joint takes away the spin across it within one step,
    // and of (1, 1, 1) only the part along X is left.
    hinge->setAxis(X * 2.0f);
    cube->set_angVel({1, 1, 1});
    step();
    EXPECT_VEC3_NEAR(cube->get_angVel(), X, 1e-3f);

    restart();
    hinge = world->createHingeJoint(*fixed, *cube, HOME, Z);
    hinge->setAxis1(Y * 2.0f);
    hinge->setAxis2(Y * 0.5f);
    cube->set_angVel({1, 1, 1});
    step();
    EXPECT_VEC3_NEAR(cube->get_angVel(), Y, 1e-3f);
}

TEST_F(JointMechanicsTest, ConeTwistKeepsItsSpansAboutTheWorldsAxes) {
    const std::pair<Vector3, float> stops[] = {{Z, 0.6f}, {Y, 0.4f}, {X, 0.2f}};
    for (const auto& [axis, span] : stops) {
        restart();
        // The joint starts with its twist about Z. Once the fixed body is gone, it twists about
        // the world's X and swings about Z and Y, with the three spans unchanged, so a torque
        // about X stops at 0.2.
        ConeTwistJoint* joint = world->createConeTwistJoint(*fixed, *cube, HOME, Z, Y);
        joint->setSwingSpan1(0.6f);
        joint->setSwingSpan2(0.4f);
        joint->setTwistSpan(0.2f);
        scene->remove(fixed.get());
        EXPECT_EQ(joint->getTwistAngle(), 0.0f);
        press({}, axis * 0.1f);
        expectTurned(axis, span, 0.02f);
        EXPECT_NEAR(joint->getTwistAngle(), axis.x * span, 0.03f);
    }
}

TEST_F(JointMechanicsTest, ConeTwistWithOneSpanLeavesTheOtherSwingFree) {
    world->createConeTwistJoint(*fixed, *cube, HOME, X, Y)->setSwingSpan1(0.4f);
    // The swing about Z is stopped near 0.4 rad and lifts the cube's X axis by about sin 0.4 =
    // 0.39. The swing about Y has no span and carries that axis far down towards -Z.
    press({}, Vector3(0, 0.1f, 0.1f));
    const Vector3 swung = cube->get_quaternion().rotVector3(X);
    EXPECT_NEAR(swung.y, 0.3f, 0.1f);
    EXPECT_LT(swung.z, -0.6f);
    EXPECT_VEC3_NEAR(displacement(), {}, 0.01f);
}

TEST_F(JointMechanicsTest, ConeTwistMotorTakesATargetWithAnyTimeStep) {
    ConeTwistAngularMotor& motor = world->createConeTwistJoint(*cube, *fixed, HOME, X, Y)->angularmotor;
    motor.setMaxForce(1.0f);
    motor.enable();
    for (int frameMs = 1; frameMs <= 40; ++frameMs) {
        // The target is the rotation that the cube already has, so no time step from 1 to 40 ms
        // may make the motor move it.
        motor.setTargetRotation({}, static_cast<float>(frameMs) / 1000.0f);
        step();
    }
    expectTurned(Z, 0.0f);
}

TEST_F(JointMechanicsTest, ConeTwistMotorTurnsToItsTarget) {
    ConeTwistAngularMotor& motor = world->createConeTwistJoint(*cube, *fixed, HOME, X, Y)->angularmotor;
    motor.setMaxForce(1.0f);
    motor.enable();
    press({}, Y * 0.1f);
    expectTurned(Z, 0.0f, 0.02f);

    motor.setTargetRotation({Z, 0.5f}, World::STEP);
    // A time step of zero can't give a speed, so this call must leave the earlier target in place:
    // the cube ends at 0.5 about Z.
    motor.setTargetRotation({X, 1.0f}, 0.0f);
    press({});
    expectTurned(Z, 0.5f, 0.02f);
}

TEST_F(JointMechanicsTest, SliderSlidesAlongItsAxisUpToTheLimits) {
    using enum SliderJoint::Parameter;
    // The axes include long and negative ones, and two that miss X and -X by a hair, where the
    // turn from X to the axis is almost nothing or almost half a circle.
    for (const Vector3& axis :
         {X, -X, Y * 2.0f, -Z, Vector3(1, 1, 0), Vector3(-3, 1, -2), Vector3(1, 0.001f, 0), Vector3(-1, 0.001f, 0)}) {
        restart();
        SliderJoint* slider = world->createSliderJoint(*fixed, *cube, axis);
        EXPECT_NEAR(slider->getDistance(), 0.0f, 1e-5f);
        EXPECT_NEAR(slider->getAngle(), 0.0f, 1e-5f);
        slider->set(LowerLinLimit, -1.0f);
        slider->set(UpperLinLimit, 0.5f);
        const Vector3 along = axis.normalized();
        // The cross product is at right angles to the axis. The joint must withstand that part,
        // and only the 3 along the axis moves the cube.
        press(along * 3.0f + along.cross({1, 2, 3}));
        EXPECT_VEC3_NEAR(displacement(), along * 0.5f, 0.02f);
        EXPECT_NEAR(slider->getDistance(), 0.5f, 0.02f);
        press(along * -3.0f);
        EXPECT_VEC3_NEAR(displacement(), -along, 0.02f);
    }
}

TEST_F(JointMechanicsTest, LoneSliderTakesANewAxisWhereItIs) {
    // The second object has no proxy, so the joint holds the cube alone.
    SliderJoint* slider = world->createSliderJoint(*cube, *addObject(nullptr), X);
    slider->setAxis(Y);
    cube->set_linVel({1, 1, 1});
    simulate(1.0f);
    EXPECT_VEC3_NEAR(displacement(), Y, 0.02f);
}

TEST_F(JointMechanicsTest, GearsShareTheirMomentumByTheRatio) {
    fixed->get_proxy()->set_type(PT_DYNAMIC);
    world->createGearJoint(*cube, *fixed, Z, Y, 2.0f);
    cube->set_angVel(Z * 5.0f);
    step(5);
    // The gears keep speed1 + 2 * speed2 = 0. Bodies of equal inertia share the change as 1 to 2,
    // so 5 + i + 2 * 2i = 0 gives i = -1: the speeds become 5 - 1 = 4 and 0 - 2 = -2.
    EXPECT_VEC3_NEAR(cube->get_angVel(), Z * 4.0f, 0.01f);
    EXPECT_VEC3_NEAR(fixed->get_angVel(), Y * -2.0f, 0.01f);
}

TEST_F(JointMechanicsTest, GenericJointLimitsEachFreedom) {
    GenericJoint* joint = world->createGenericJoint(*cube, *fixed);
    // Distances tell where the second body is as seen from the first, and the cube is the first
    // here. Moving it by +0.5 therefore meets the lower limit of -0.5. The other two directions
    // stay locked against the same force.
    joint->setLowerLinLimit(-0.5f, 0);
    joint->setUpperLinLimit(0.25f, 0);
    press({3, 3, 3});
    EXPECT_VEC3_NEAR(displacement(), X * 0.5f, 0.01f);
    EXPECT_NEAR(joint->getDistance(0), -0.5f, 0.01f);

    restart();
    joint = world->createGenericJoint(*cube, *fixed);
    joint->setLowerAngLimit(-0.3f, 0);
    joint->setUpperAngLimit(0.3f, 0);
    press({}, X);
    expectTurned(X, 0.3f);
    EXPECT_NEAR(joint->getAngle(0), 0.3f, 0.01f);
}

TEST_F(JointMechanicsTest, GenericJointWithAxesTurnsAboutTheOrigin) {
    GenericJoint* joint = world->createGenericJoint(*fixed, *cube, X * 2.0f, Z + X);
    // The first axis given becomes axis 2. The second is set square to it, so Z + X loses its X
    // part and becomes axis 1.
    EXPECT_VEC3_NEAR(joint->getAxis(2), X);
    EXPECT_VEC3_NEAR(joint->getAxis(1), Z);
    joint->setAxis(Vector3(), Vector3());
    EXPECT_EQ(takeLog().size(), 2u);
    joint->setAxis(joint->getAxis(1), 0);
    cube->set_linVel(Y);
    // The cube is carried around the origin, so it moves but stays at the distance of `HOME`,
    // about 7.81.
    simulate(0.5f);
    EXPECT_GT(displacement().length(), 0.2f);
    EXPECT_NEAR(cube->get_position().length(), HOME.length(), 0.02f);
}

TEST_F(JointMechanicsTest, SpringsGiveByHookesLaw) {
    using enum SpringJoint::Motion;
    SpringJoint* spring = world->createSpringJoint(*cube, *fixed);
    // A lower limit above the upper one frees the direction, as linear directions start out
    // locked. Turning starts free, so the angular spring below needs no such call.
    spring->setLowerLinLimit(1.0f, 0);
    spring->setStiffness(Linear, 0, 20.0f);
    // The cube comes to rest at force / stiffness = 5 / 20 = 0.25. Once that place is made the
    // point of rest, the same force adds another 0.25.
    press(X * 5.0f);
    EXPECT_VEC3_NEAR(displacement(), X * 0.25f, 0.01f);
    spring->setEquilibriumPoint(Linear, 0);
    press(X * 5.0f);
    EXPECT_VEC3_NEAR(displacement(), X * 0.5f, 0.01f);
    spring->enableSpring(Linear, 0, false);
    press(X * 5.0f);
    EXPECT_GT(displacement().x, 2.0f);

    restart();
    world->createSpringJoint(*cube, *fixed)->setStiffness(Angular, 0, 2.0f);
    press({}, X);
    expectTurned(X, 0.5f);
}

TEST_F(JointMechanicsTest, SuspensionCarriesAWheel) {
    SpringHingeJoint* wheel = world->createSpringHingeJoint(*fixed, *cube, HOME, Z * 2.0f, X);
    wheel->setSuspensionStiffness(50.0f);
    press(Z * 10.0f + X + Y);
    EXPECT_VEC3_NEAR(displacement(), Z * 0.2f, 0.01f);
    wheel->setSuspensionEquilibriumPoint();
    press({});
    EXPECT_VEC3_NEAR(displacement(), Z * 0.2f, 0.01f);

    wheel->disableSuspension();
    // The rebuild counts distance from where the wheel is now, 0.2 up, so a limit of 0.5 stops it
    // at 0.7.
    wheel->rebuild();
    wheel->setUpperLinLimit(0.5f);
    press(Z * 10.0f);
    EXPECT_VEC3_NEAR(displacement(), Z * 0.7f, 0.01f);
    EXPECT_EQ(wheel->getAxis1(), Z * 2.0f);
}

TEST_F(JointMechanicsTest, TwoAxisJointsKeepTheirLimitsAboutNewAxes) {
    for (const bool isWheel : {false, true}) {
        for (const uint32_t dof : {0u, 1u}) {
            restart();
            TwoAxisJoint* joint = world->createUniversalJoint(*fixed, *cube, HOME, Z, X);
            if (isWheel) {
                joint->detach();
                joint = world->createSpringHingeJoint(*fixed, *cube, HOME, Z, X);
            }
            joint->setLowerAngLimit(-0.4f, dof);
            joint->setUpperAngLimit(0.4f, dof);
            joint->rebuild();
            // Both axes are X until the next call. The limits set above must survive the rebuild
            // and both changes.
            joint->setAxis1(X);
            joint->setAxis2(Y);

            // Limit 0 is about the second axis and limit 1 about the first. The motors of these
            // joints count the other way round.
            const Vector3 axis = dof == 0 ? Y : X;
            press({}, Z * 0.2f);
            expectTurned(axis, 0.0f);
            press({}, axis * 0.2f);
            expectTurned(axis, 0.4f);
        }
    }
}

TEST_F(JointMechanicsTest, MotorsAccelerateByTheirForceUpToTheirSpeed) {
    const auto slider = [this] {
        SliderJoint* joint = world->createSliderJoint(*cube, *fixed, Y);
        // Puts the lower limit above the upper one, so that the slider can turn as well as slide.
        joint->set(SliderJoint::Parameter::LowerAngLimit, 1.0f);
        return joint;
    };
    const auto generic = [this] {
        GenericJoint* joint = world->createGenericJoint(*cube, *fixed);
        joint->setLowerLinLimit(1.0f, 0);
        return joint;
    };
    const auto wheel = [this] { return &world->createSpringHingeJoint(*cube, *fixed, HOME, Z, X)->angularmotor; };
    const auto cardan = [this] { return &world->createUniversalJoint(*cube, *fixed, HOME, Z, X)->angularmotor; };
    const struct {
        const char* name;
        std::function<SpeedMotor*()> make;
        uint32_t dof;
        float unit; ///< The maximum force that stands for 1 N or 1 N m.
        Vector3 slidesAlong;
        Vector3 turnsAbout;
    } motors[] = {
        {"hinge",
         [this] { return &world->createHingeJoint(*cube, *fixed, HOME, Y)->angularmotor; },
         0,
         World::STEP,
         {},
         Y},
        {"slider linear", [&] { return &slider()->linearmotor; }, 0, 60.0f, Y, {}},
        {"slider angular", [&] { return &slider()->angularmotor; }, 0, 60.0f, {}, Y},
        {"generic linear", [&] { return &generic()->linearmotor; }, 0, 1.0f, X, {}},
        {"generic angular", [&] { return &generic()->angularmotor; }, 2, World::STEP, {}, Z},
        {"steering", wheel, 0, 1.0f, {}, Z},
        {"spin", wheel, 1, 1.0f, {}, X},
        {"universal first", cardan, 0, 1.0f, {}, Z},
        {"universal second", cardan, 1, 1.0f, {}, X},
    };
    for (const auto& [name, make, dof, unit, slidesAlong, turnsAbout] : motors) {
        SCOPED_TRACE(name);
        restart();
        SpeedMotor& motor = *make();
        EXPECT_EQ(motor.getTargetSpeed(dof), 0.0f);
        motor.setTargetSpeed(0.5f, dof);
        // The force is chosen for an acceleration of 1: 1 N on the mass of 1, or INERTIA as the
        // torque. A hinge then gets 1/60 * 1/6, the impulse for one step.
        motor.setMaxForce(unit * (turnsAbout.isZero() ? 1.0f : INERTIA), dof);
        step();
        EXPECT_VEC3_NEAR(cube->get_linVel() + cube->get_angVel(), {}, 1e-4f) << "not enabled yet";

        motor.enable(dof);
        // An acceleration of 1 gives 0.25 after a quarter of a second and 0.5 after two, which is
        // the target speed, so the third value stays the same. Signs are dropped because the cube
        // is the first body, which some motors drive backwards.
        for (const float speed : {0.25f, 0.5f, 0.5f}) {
            simulate(0.25f);
            EXPECT_VEC3_NEAR(cube->get_linVel().abs(), slidesAlong * speed, 0.01f);
            EXPECT_VEC3_NEAR(cube->get_angVel().abs(), turnsAbout * speed, 0.01f);
        }
    }
}

} // namespace
} // namespace Zorvik::Test

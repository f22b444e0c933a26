/*
 * Tests how a proxy steers its Bullet body and stays in step with the entity that holds it,
 * through forces, sleep, links, copying and changes of ownership. Where motion is tested, values
 * are set on the proxy or the entity, the world runs for a known time, and the outcome is compared
 * with one worked out by hand. The world has no gravity unless a test sets it. Other tests take
 * away the scene, the world or the entity and look at what the proxy still answers.
 */
#include "core/shapes/Box.h"
#include "core/shapes/Convex.h"
#include "core/shapes/Sphere.h"
#include "physics/PrimitiveGeoms.h"
#include "render/Model.h"
#include "scene/Link.h"
#include "scene/Locator.h"
#include "support/FunctionDelegate.h"
#include "support/PhysicsFixture.h"

namespace Zorvik::Test {
namespace {

using ProxyTest = PhysicsTest;
using Lines = LogCapture::Lines;

TEST_F(ProxyTest, ForcesActInEveryStepUntilTheyAreCleared) {
    const auto box = addBox(PT_DYNAMIC, {}, {2, 2, 2});
    Proxy& proxy = *box->get_proxy();
    // The formula for a solid box, m * (a * a + b * b) / 12 with m = 8. A torque of this size
    // gives 1 rad/s after one second.
    const float inertia = 8.0f * (2.0f * 2.0f + 2.0f * 2.0f) / 12.0f;
    proxy.set_force({16, 0, 0});
    proxy.set_torque({0, 0, inertia});
    // Applied 0.5 off centre, it adds 8 / 8 = 1 to the speed along Y and a torque of 0.5 * 8 = 4
    // about Z. The body turns by almost 0.9 rad meanwhile, but the expected values treat force and
    // lever as fixed in the world.
    proxy.setRelForce({0, 8, 0}, {0.5f, 0, 0});
    simulate(1.0f);
    EXPECT_VEC3_NEAR(box->get_linVel(), Vector3(2, 1, 0), 1e-3f);
    EXPECT_VEC3_NEAR(box->get_angVel(), Vector3(0, 0, 1.0f + 4.0f / inertia), 1e-3f);

    proxy.set_force({});
    proxy.set_torque({});
    proxy.setRelForce({}, {});
    simulate(1.0f);
    proxy.applyImpulse({0, 0, 8});
    EXPECT_VEC3_NEAR(box->get_linVel(), Vector3(2, 1, 1), 1e-3f);
}

TEST_F(ProxyTest, ForceWaitsForAWorld) {
    const auto box = addBox(PT_DYNAMIC);
    scene->remove(box.get());
    box->get_proxy()->set_force({1, 0, 0});
    // Each round starts with a second outside the scene and goes on with one inside. Only the
    // second one adds speed, 1 per round, so the force is kept but does not act without a world.
    for (const float expected : {1.0f, 2.0f}) {
        simulate(1.0f);
        scene->add(box.get());
        simulate(1.0f);
        scene->remove(box.get());
        EXPECT_NEAR(box->get_linVel().x, expected, 1e-3f);
    }
}

TEST_F(ProxyTest, DynamicProxyWithoutMassOrShapeMovesAsIfItWeighedOne) {
    const auto object = addObject(new Proxy(PT_DYNAMIC));
    object->get_proxy()->set_force({3, 0, 0});
    simulate(1.0f);
    EXPECT_EQ(object->get_proxy()->get_mass(), 0.0f);
    EXPECT_NEAR(object->get_linVel().x, 3.0f, 1e-3f);
}

TEST_F(ProxyTest, BodyMovesAgainWhenItGetsItsMassBack) {
    world->set_gravity(GRAVITY);
    const auto box = addBox(PT_DYNAMIC);
    // Without mass the body must not fall, yet the move has to reach it. The half second adds no
    // speed, so one more second with mass gives just GRAVITY * 1.
    box->get_proxy()->set_mass(0.0f);
    box->translate(1, 0, 0);
    simulate(0.5f);
    box->get_proxy()->set_mass(2.0f);
    simulate(1.0f);
    EXPECT_VEC3_NEAR(box->get_linVel(), GRAVITY, 1e-3f);
}

TEST_F(ProxyTest, OwnGravityAndFactorsOverrideTheWorld) {
    world->set_gravity(GRAVITY);
    const auto box = addBox(PT_DYNAMIC);
    Proxy& proxy = *box->get_proxy();
    proxy.set_gravity({1, 2, 0});
    proxy.set_linearFactor({1, 0, 1});
    simulate(1.0f);
    EXPECT_FALSE(proxy.worldGravityEnabled());
    EXPECT_VEC3_NEAR(box->get_linVel(), Vector3(1, 0, 0), 1e-3f);

    // The world's gravity replaces the body's own and does not add to it: X keeps its 1, and Z,
    // which the linear factor leaves free, gains -10.
    proxy.enableWorldGravity();
    simulate(1.0f);
    EXPECT_VEC3_NEAR(box->get_linVel(), Vector3(1, 0, -10), 1e-3f);
}

TEST_F(ProxyTest, DisabledBodySleepsUntilItIsEnabledOrGivenAVelocity) {
    world->set_gravity(GRAVITY);
    for (const bool autoDisable : {true, false}) {
        const auto box = addBox(PT_DYNAMIC, {autoDisable ? 0.0f : 5.0f, 0, 0});
        Proxy& proxy = *box->get_proxy();
        if (!autoDisable)
            proxy.get_autodisable().disable();
        proxy.disable();
        step(2);
        proxy.applyImpulse({1, 0, 0});
        box->setPosition(box->get_position().x, 0, 7);
        simulate(0.5f);
        EXPECT_FALSE(proxy.enabled());
        EXPECT_NEAR(box->get_position().z, 7.0f, 1e-4f);

        // Each round wakes the body in another way, by a velocity or by enable(). Half a second of
        // fall takes about 1.25 off the 7, which ends below 6.
        autoDisable ? box->set_linVel({0, 1, 0}) : proxy.enable();
        simulate(0.5f);
        EXPECT_TRUE(proxy.enabled());
        EXPECT_LT(box->get_position().z, 6.0f);
    }
}

TEST_F(ProxyTest, KinematicBodyMovesByItsVelocityUntilItIsMadeStatic) {
    world->set_gravity(GRAVITY);
    const auto box = addBox(PT_KINEMATIC);
    box->set_linVel({1, 0, 0});
    simulate(1.0f);
    EXPECT_VEC3_NEAR(box->get_position(), Vector3(1, 0, 0), 1e-3f);

    // Each of these takes the body out of Bullet for a moment.
    box->setPosition(0, 5, 0);
    box->get_proxy()->addSphere(0.1f);
    simulate(1.0f);
    // The velocity was set once, before both changes, so X reaches 1 again only if the body gets
    // it back.
    EXPECT_VEC3_NEAR(box->get_position(), Vector3(1, 5, 0), 1e-3f);

    box->get_proxy()->set_type(PT_STATIC);
    simulate(1.0f);
    EXPECT_VEC3_NEAR(box->get_position(), Vector3(1, 5, 0), 1e-3f);
}

TEST_F(ProxyTest, JumpOfAKinematicBodyDoesNotFlingWhatItLandsUnder) {
    const auto lift = addBox(PT_KINEMATIC, {0, 0, -20});
    const auto box = addBox(PT_DYNAMIC, {0, 0, 0.999f});
    step();
    // Taken as motion within one step of 1/60 s, these 20 units would be a speed of 1200 for the
    // lift to pass on to the box. The two overlap by only 0.001 afterwards, so hardly any push is
    // due.
    lift->setPosition({});
    step(2);
    EXPECT_LT(box->get_linVel().length(), 0.1f);
}

TEST_F(ProxyTest, RelativeLinkCarriesTheBodyAndNotItsBlendedEntity) {
    const auto carrier = makeShared<Entity>();
    const auto box = addBox(PT_DYNAMIC);
    carrier->get_link()->add(box.get(), LM_RELATIVE, LT_ALL);
    box->set_linVel({60, 0, 0});
    // 25 ms make one step of 1/60 s and half of the next, so the body is at x = 1 and the entity
    // is blended to 0.5. The link has to turn the body's place, which gives (0, 1, 0) and not (0,
    // 0.5, 0).
    scene->update(25.0f);
    ASSERT_NEAR(box->get_position().x, 0.5f, 1e-4f);

    carrier->rotate(Vector3::UNIT_Z, PI / 2.0f);
    EXPECT_VEC3_NEAR(box->get_position(), Vector3(0, 1, 0), 1e-4f);
    EXPECT_VEC3_NEAR(box->get_linVel(), Vector3(0, 60, 0), 1e-3f);
}

TEST_F(ProxyTest, RelativeLinkCarriesAnEntityWhoseBodyIsGoneOrAnothers) {
    const auto orphan = addBox(PT_DYNAMIC);
    const auto robbed = addBox(PT_DYNAMIC);
    const auto robber = addObject(robbed->get_proxy(), {9, 9, 9});
    // The end of the scene takes the world and the body of the first box with it, and the second
    // box has lost its proxy to `robber`. With no body to carry, the link must move the entity
    // itself.
    scene = nullptr;

    const auto carrier = makeShared<Entity>();
    for (Object* child : {orphan.get(), robbed.get()}) {
        child->setPosition(1, 0, 0);
        carrier->get_link()->add(child, LM_RELATIVE, LT_ALL);
        carrier->translate(0, 2, 0);
        EXPECT_VEC3_NEAR(child->get_position(), Vector3(1, 2, 0));
    }
}

TEST_F(ProxyTest, CloneHasABodyOfItsOwnWithTheSameSettings) {
    const auto box = addBox(PT_DYNAMIC, {1, 2, 3}, {1, 2, 3});
    Proxy& source = *box->get_proxy();
    source.set_friction(0.3f);
    source.get_damping().setScale(0.1f, 0.2f);
    source.get_autodisable().disable();
    source.get_autodisable().setLinThreshold(0.7f);
    source.set_gravity({0, 1, 0});
    source.set_collisionGroupBitmask(6);
    source.disableCollisionResponse();
    source.set_force({1, 0, 0});
    source.collision += callDelegate([] {});

    const SharedPtr<Object> clone = box->clone();
    Proxy& copy = *clone->get_proxy();
    EXPECT_EQ(copy.getEntity(), clone.get());
    // The clone is in no scene yet. The force on the source is not passed on either, while mass,
    // gravity, bitmask and listeners are.
    EXPECT_EQ(copy.getWorld(), nullptr);
    EXPECT_EQ(copy.get_mass(), 6.0f);
    EXPECT_VEC3_NEAR(copy.getLocalInertia(), source.getLocalInertia());
    EXPECT_VEC3_NEAR(copy.getBodyPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(copy.get_friction(), 0.3f);
    EXPECT_EQ(copy.get_damping().getAngScale(), 0.2f);
    EXPECT_TRUE(copy.get_autodisable().enabled());
    EXPECT_EQ(copy.get_autodisable().getLinThreshold(), 0.7f);
    EXPECT_VEC3_NEAR(copy.get_gravity(), Vector3(0, 1, 0));
    EXPECT_EQ(copy.get_collisionGroupBitmask(), 6u);
    EXPECT_FALSE(copy.collisionResponseEnabled());
    EXPECT_TRUE(copy.get_force().isZero());
    EXPECT_TRUE(copy.hasCollisionListeners());

    copy.applyImpulse({6, 0, 0});
    EXPECT_NEAR(clone->get_linVel().x, 1.0f, 1e-5f);
    EXPECT_EQ(makeShared<Object>(*box, false)->get_proxy(), nullptr);
}

TEST_F(ProxyTest, DampingAndAutoDisableCannotBeAssigned) {
    Proxy proxy(PT_DYNAMIC), other(PT_DYNAMIC);
    proxy.set_damping(other.get_damping());
    proxy.set_autodisable(other.get_autodisable());
    EXPECT_EQ(takeLog(), (Lines{"ERROR - Unsupported: cannot set damping of a proxy!",
                                "ERROR - Unsupported: cannot set autodisable of a proxy!"}));
}

TEST_F(ProxyTest, ProxyServesTheEntityThatWasLastGivenIt) {
    auto first = addBox(PT_DYNAMIC);
    const SharedPtr<Proxy> proxy = first->get_proxy();
    const auto second = addObject(proxy.get(), {5, 0, 0});
    // The proxy follows its latest entity, so moving, removing or deleting the earlier one must
    // not touch it.
    first->translate(1, 0, 0);
    EXPECT_VEC3_NEAR(proxy->getBodyPosition(), Vector3(5, 0, 0));
    scene->remove(first.get());
    first.reset();
    EXPECT_EQ(proxy->getEntity(), second.get());

    // Giving it the same proxy again must not take that out of the world.
    second->set_proxy(proxy.get());
    EXPECT_EQ(proxy->getWorld(), world);
    second->set_proxy(nullptr);
    EXPECT_EQ(proxy->getEntity(), nullptr);
    EXPECT_EQ(proxy->getWorld(), nullptr);
}

TEST_F(ProxyTest, PartOfAnObjectFindsItsWorldAndAnythingElseWarns) {
    const auto object = addObject(nullptr);
    const auto part = makeShared<Locator>();
    part->setOwner(object.get());
    part->set_proxy(new Proxy(PT_STATIC));
    EXPECT_EQ(part->get_proxy()->getWorld(), world);

    makeShared<Entity>()->set_proxy(new Proxy(PT_STATIC));
    makeShared<Locator>()->set_proxy(new Proxy(PT_STATIC));
    EXPECT_EQ(takeLog(), Lines(2, "WARNING - Entity is not (part of) and Object. Proxy will have no effect!"));
}

TEST_F(ProxyTest, ProxyThatOutlivesItsWorldHasNoBody) {
    const auto box = addBox(PT_DYNAMIC);
    scene.reset();
    Proxy& proxy = *box->get_proxy();
    // Without a body the setters on the proxy have no effect, and its getters answer with zero,
    // false or empty. The velocity is still there, as the entity holds it itself.
    proxy.set_force({1, 0, 0});
    proxy.get_damping().setLinScale(0.5f);
    box->setScale(2.0f);
    box->set_linVel({1, 2, 3});

    EXPECT_TRUE(proxy.getGeoms().isEmpty());
    EXPECT_TRUE(proxy.get_force().isZero());
    EXPECT_EQ(proxy.get_damping().getLinScale(), 0.0f);
    EXPECT_FALSE(proxy.enabled());
    EXPECT_VEC3_NEAR(box->get_linVel(), Vector3(1, 2, 3));
}

TEST_F(ProxyTest, ModelWithShapesGivesAnObjectAStaticProxy) {
    const SharedPtr<Mesh> cube = Mesh::createCube();
    const auto model = makeShared<Model>();
    model->shapes.add(SharedPtr<Shape>(new Box(Transform({}, {1, 0, 0}, {1, 2, 3}))));
    // Logs the one error and leaves no geometry, so the sphere moves up to index 1 and the hull to
    // 2.
    model->shapes.add(SharedPtr<Shape>(new AABox));
    model->shapes.add(SharedPtr<Shape>(new Sphere({0, 4, 0}, 2.0f)));
    model->shapes.add(SharedPtr<Shape>(new Convex(cube->positions, cube->indices)));

    const auto object = addObject(nullptr);
    object->set_model(model.get());
    EXPECT_EQ(takeLog(), Lines{"ERROR - Unsupported geometry type!"});
    const Proxy* proxy = object->get_proxy();
    ASSERT_EQ(proxy->getGeoms().count(), 3u);
    EXPECT_EQ(proxy->get_type(), PT_STATIC);
    EXPECT_EQ(proxy->getWorld(), world);
    EXPECT_VEC3_NEAR(staticCast<BoxGeom>(proxy->getGeoms()[0])->getSize(), Vector3(1, 2, 3));
    EXPECT_NEAR(staticCast<SphereGeom>(proxy->getGeoms()[1])->getRadius(), 2.0f, 1e-5f);
    EXPECT_VEC3_NEAR(proxy->getGeoms()[1]->getOffset().get_position(), Vector3(0, 4, 0));
    EXPECT_EQ(proxy->getGeoms()[2]->typeFromShape(), GT_CONVEXHULL);

    // The same model again neither replaces the proxy nor logs a second error.
    object->set_model(model.get());
    EXPECT_EQ(object->get_proxy(), proxy);
    EXPECT_FALSE(makeShared<Object>()->combine(object.get()));
    EXPECT_EQ(takeLog(), Lines{"WARNING - Couldn't combine objects (yet). Combining proxies is not yet supported"});
}

} // namespace
} // namespace Zorvik::Test

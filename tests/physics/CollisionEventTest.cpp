/*
 * Follows contacts through the three collision events of a proxy and checks that listeners may
 * remove objects, proxies or the scene while events are being sent. `record()` and `recordAll()`
 * collect the type of each event in a vector that tests compare as a whole, so a surplus event
 * fails just like a missing one. Sensors overlap others without being pushed away, so their
 * contacts last until a test moves or removes something. The parameterised test at the end goes
 * through the orders in which handles can be released.
 */
#include "physics/CharacterProxy.h"
#include "physics/CollisionInfo.h"
#include "physics/MeshGeoms.h"
#include "physics/PlatformProxy.h"
#include "render/Mesh.h"
#include "scene/Link.h"
#include "support/FunctionDelegate.h"
#include "support/PhysicsFixture.h"

#include <numeric>

namespace Zorvik::Test {
namespace {

using Events = std::vector<uint32_t>;

class CollisionEventTest : public PhysicsTest {
protected:
    static void record(Event& event, Events& events) {
        // The delegate writes through the captured reference, so `events` must live as long as
        // events can reach it.
        event += makeShared<FunctionDelegate>([&events](std::span<const Argument> arguments) {
            events.push_back(arguments[0].value.asUInt);
            return true;
        });
    }

    static void recordAll(const Object& object, Events& events) {
        Proxy& proxy = *object.get_proxy();
        for (Event* event : {&proxy.collision, &proxy.colliding, &proxy.collisionEnded})
            record(*event, events);
    }

    /// A box that stays where it is put, whatever it overlaps.
    SharedPtr<Object> addSensor(const Vector3& position) {
        auto sensor = addBox(PT_DYNAMIC, position);
        sensor->get_proxy()->disableCollisionResponse();
        return sensor;
    }
};

TEST_F(CollisionEventTest, ContactBeginsLastsAndEnds) {
    const auto wall = addBox(PT_STATIC);
    const auto sensor = addSensor({0.9f, 0, 0});
    Events all, onlyEnded;
    recordAll(*sensor, all);
    record(wall->get_proxy()->collisionEnded, onlyEnded);

    // The first step begins the contact and the next two continue it. Of the two steps after the
    // move, the first ends it and the second must add nothing.
    step(3);
    sensor->translate(5, 0, 0);
    step(2);
    EXPECT_EQ(all, (Events{CET_COLLISION, CET_COLLIDING, CET_COLLIDING, CET_COLLISION_ENDED}));
    EXPECT_EQ(onlyEnded, Events{CET_COLLISION_ENDED});
}

TEST_F(CollisionEventTest, EachSideIsToldItsOwnViewOfTheContact) {
    const auto floor = addFloor();
    // Without gravity the impulse comes from the ball's speed alone: stopping a mass of 4 at speed
    // 3 takes 12. The ball starts 0.001 deep in the floor, so a single step is enough for the
    // contact.
    world->set_gravity({});
    const auto ball = addObject(new Proxy(PT_DYNAMIC), {2, 3, 0.499f});
    ball->get_proxy()->addSphere(0.5f);
    ball->get_proxy()->set_mass(4.0f);
    ball->set_linVel({0, 0, -3});

    int calls = 0;
    // The inner lambda runs after this call has returned, so it copies the pointers and the
    // normal; the counter alone is shared. Each side gets itself first, the other second, and a
    // normal that points from itself to the other.
    const auto expectView = [&](Object* own, Object* other, const Vector3& normal) {
        own->get_proxy()->collision += makeShared<FunctionDelegate>([=, &calls](std::span<const Argument> arguments) {
            ++calls;
            EXPECT_EQ(arguments[1].reference.get(), own);
            EXPECT_EQ(arguments[2].reference.get(), other);
            const auto info = staticCast<CollisionInfo>(arguments[3].reference);
            EXPECT_VEC3_NEAR(info->pos, Vector3(2, 3, 0), 0.01f);
            EXPECT_VEC3_NEAR(info->normal, normal, 0.01f);
            EXPECT_NEAR(info->appliedImpulse, 4.0f * 3.0f, 0.2f);
            return true;
        });
    };
    expectView(ball.get(), floor.get(), -Vector3::UNIT_Z);
    expectView(floor.get(), ball.get(), Vector3::UNIT_Z);
    step();
    // Shows that both listeners ran, since their checks would otherwise pass unnoticed.
    EXPECT_EQ(calls, 2);
}

TEST_F(CollisionEventTest, RemovalAndChangeOfTypeEndAContactSilently) {
    const auto wall = addBox(PT_STATIC);
    const auto sensor = addSensor({0.9f, 0, 0});
    Events events;
    recordAll(*wall, events);

    step();
    // Two static bodies have no contact, so this ends it, but without an event. Once dynamic
    // again, the sensor begins a new contact, which is the second entry; its removal from the
    // scene adds none.
    sensor->get_proxy()->set_type(PT_STATIC);
    step(2);
    sensor->get_proxy()->set_type(PT_DYNAMIC);
    step();
    scene->remove(sensor.get());
    step(2);
    EXPECT_EQ(events, (Events{CET_COLLISION, CET_COLLISION}));
}

TEST_F(CollisionEventTest, SecondProxyIsToldOnlyIfBothStillLive) {
    for (const bool dropsProxies : {false, true}) {
        const std::array objects{addSensor({}), addSensor({0.9f, 0, 0})};
        Events events;
        for (const SharedPtr<Object>& object : objects) {
            recordAll(*object, events);
            // Whichever listener is called first acts on both objects before the second proxy has
            // its turn. Objects taken out of the scene keep their proxies, so both events arrive;
            // with the proxies dropped, just the first does.
            object->get_proxy()->collision += callDelegate([&] {
                for (const SharedPtr<Object>& each : objects)
                    dropsProxies ? each->set_proxy(nullptr) : scene->remove(each.get());
            });
        }
        step(3);
        EXPECT_EQ(events, Events(dropsProxies ? 1 : 2, CET_COLLISION));
    }
}

TEST_F(CollisionEventTest, EndedListenerMayRemoveTheOtherPairs) {
    const auto wall = addBox(PT_STATIC, {}, {10, 1, 1});
    std::vector sensors{addSensor({-3, 0, 0.9f}), addSensor({0, 0, 0.9f}), addSensor({3, 0, 0.9f})};
    int calls = 0;
    // Moving the wall away ends three contacts at once. The first call removes all the sensors and
    // gives up the test's references to them, so the other two ends must neither be reported nor
    // touch what has gone.
    wall->get_proxy()->collisionEnded += callDelegate([&] {
        ++calls;
        for (const SharedPtr<Object>& sensor : sensors)
            scene->remove(sensor.get());
        sensors.clear();
    });
    step();
    wall->translate(0, 0, -5);
    step(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(CollisionEventTest, PlatformCarriesARiderAndUnlinksItWhenItLeaves) {
    world->set_gravity(GRAVITY);
    const auto platform = addObject(world->createPlatformProxy());
    platform->get_proxy()->addBox(4, 4, 1);
    const auto rider = addBox(PT_DYNAMIC, {0, 0, 1.5f});
    // Without friction the link alone can carry the rider, by 30 * 0.1 = 3.
    rider->get_proxy()->set_friction(0.0f);
    simulate(1.0f);

    platform->get_link()->add(rider.get(), LM_RELATIVE, LT_TRANSLATION);
    for (int i = 0; i < 30; ++i) {
        platform->translate(0.1f, 0, 0);
        step();
    }
    EXPECT_VEC3_NEAR(rider->get_position(), Vector3(3, 0, 1), 0.05f);
    EXPECT_EQ(platform->get_link()->count(), 1u);

    // The upward speed lifts the rider off the platform, and the end of that contact has to undo
    // the link.
    rider->set_linVel({0, 0, 5});
    step(3);
    EXPECT_EQ(platform->get_link()->count(), 0u);
}

/// Lets go of five handles in every order, either between frames or from inside a collision listener.
class HandleOrderTest : public testing::TestWithParam<bool> {};

TEST_P(HandleOrderTest, AnyOrderOfReleaseLeavesNothingBehind) {
    const LogCapture log;
    const SharedPtr<Mesh> cube = Mesh::createCube();
    std::array<int, 5> order{};
    // `next_permutation()` returns false after the last order in sequence, so starting from the
    // sorted one is what makes the loop cover all 120.
    std::iota(order.begin(), order.end(), 0);
    do {
        auto scene = makeShared<Scene>();
        SharedPtr<World> world = scene->get_world();
        SharedPtr<Proxy> proxy = world->createProxy(PT_DYNAMIC);
        SharedPtr<ConvexHullGeom> hull = proxy->addConvexHull(cube.get());
        proxy->set_force({1, 0, 0});
        auto object = makeShared<Object>();
        object->set_proxy(proxy.get());
        scene->add(object.get());
        // Shares the origin with `object`, so that the update brings about the collision a
        // listener waits for. It stays alive through the checks below and must not keep the scene
        // or the world alive.
        const auto walker = makeShared<Object>();
        walker->set_proxy(world->createCharacterProxy());
        scene->add(walker.get());
        // Weak handles don't keep anything alive; they expire only when the last owner has let go,
        // which exposes any cycle or forgotten reference.
        const std::array<WeakPtr<zRefBase>, 5> watched{scene, world, proxy, hull, object};

        // Each number in `order` stands for one handle. The object also has to leave its scene,
        // which may still own it: `exchange()` empties the variable first, and `last` keeps the
        // object alive until `setScene()` has returned.
        const auto releaseAll = [&] {
            for (const int next : order) {
                if (next == 0)
                    scene.reset();
                else if (next == 1)
                    world.reset();
                else if (next == 2)
                    proxy.reset();
                else if (next == 3)
                    hull.reset();
                else if (const SharedPtr<Object> last = std::exchange(object, nullptr))
                    last->setScene(nullptr);

                // What is left must still be usable.
                if (hull)
                    hull->addVertex({0, 0, 0.1f});
                if (proxy) {
                    proxy->set_force({2, 0, 0});
                    proxy->get_damping().setLinScale(0.1f);
                    static_cast<void>(proxy->isColliding());
                }
                if (object)
                    object->applyScale(1.1f);
            }
        };
        if (GetParam())
            proxy->collision += callDelegate(releaseAll);
        // The temporary copy keeps the scene alive until the update has returned, even when the
        // listener resets `scene` in the middle of it. If the listener were never called, the
        // handles would still be held and the checks below would fail.
        SharedPtr(scene)->update(40.0f);
        if (!GetParam())
            releaseAll();

        for (const WeakPtr<zRefBase>& handle : watched)
            ASSERT_TRUE(handle.expired()) << testing::PrintToString(order);
    } while (std::next_permutation(order.begin(), order.end()));
    // No order may cause a single message, in any of the rounds.
    EXPECT_EQ(log.lines(), LogCapture::Lines{});
}

INSTANTIATE_TEST_SUITE_P(InsideListener, HandleOrderTest, testing::Bool());

} // namespace
} // namespace Zorvik::Test

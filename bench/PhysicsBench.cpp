/*
 * Compares a pile of 1,000 boxes stepped by plain Bullet with the same pile run through a scene,
 * both without listeners and with listeners on each box. The shared constants and `pilePositions`
 * give all of them the same start, and `timeSteps` lets the pile settle for 30 steps before it
 * times 200. The boxes are kept from falling asleep in each case, since a pile at rest would soon
 * cost next to nothing.
 */
#include "Ratio.h"

#include "physics/BulletMath.h"
#include "physics/World.h"
#include "scene/Object.h"
#include "scene/Scene.h"
#include "support/FunctionDelegate.h"

#include <btBulletDynamicsCommon.h>

#include <deque>

namespace Zorvik {
namespace {

constexpr int SIDE = 10;
constexpr int SETTLING_STEPS = 30;
constexpr int TIMED_STEPS = 200;
constexpr Vector3 GRAVITY(0.0f, 0.0f, -10.0f);
constexpr Vector3 FLOOR_SIZE(100.0f, 100.0f, 1.0f);
// Puts the top of the floor, which is one unit thick, at height zero.
constexpr Vector3 FLOOR_POSITION(0.0f, 0.0f, -0.5f);

/// Unit boxes in layers that are shifted against each other, so that most rest on four others.
std::vector<Vector3> pilePositions() {
    std::vector<Vector3> positions;
    for (int i = 0; i < SIDE * SIDE * SIDE; ++i) {
        // Box 234 is in cell (4, 3, 2). Layer 2 is even and has no shift, so its centre is at
        // (4.2, 3.15, 2.5). Neighbours in a layer are 0.05 apart, while layers touch.
        const Vector3 cell(float(i % SIDE), float(i / SIDE % SIDE), float(i / (SIDE * SIDE)));
        const float shift = i / (SIDE * SIDE) % 2 == 0 ? 0.0f : 0.3f;
        positions.push_back(cell * Vector3(1.05f, 1.05f, 1.0f) + Vector3(shift, shift, 0.5f));
    }
    return positions;
}

template <class Step>
void timeSteps(benchmark::State& state, Step step) {
    for (int i = 0; i < SETTLING_STEPS; ++i)
        step();
    for (auto _ : state)
        step();
}

void barePile(benchmark::State& state) {
    // Bullet takes half the size of a box.
    btBoxShape floor(toBullet(FLOOR_SIZE * 0.5f));
    btBoxShape box({0.5f, 0.5f, 0.5f});
    // Bodies point to their motion states and the world to its bodies. A deque leaves its elements
    // in place as it grows, and both are declared before the world, so they outlive it.
    std::deque<btDefaultMotionState> motionStates;
    std::deque<btRigidBody> bodies;

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(toBullet(GRAVITY));

    const auto add = [&](btBoxShape& shape, float mass, const Vector3& position) -> btRigidBody& {
        btVector3 inertia;
        // For the floor's mass of zero this gives no inertia, and Bullet treats the body as
        // static.
        shape.calculateLocalInertia(mass, inertia);
        motionStates.emplace_back(toBullet(Transform({}, position)));
        world.addRigidBody(&bodies.emplace_back(mass, &motionStates.back(), &shape, inertia));
        return bodies.back();
    };
    add(floor, 0.0f, FLOOR_POSITION);
    for (const Vector3& position : pilePositions())
        add(box, 1.0f, position).forceActivationState(DISABLE_DEACTIVATION);

    // With zero substeps allowed, Bullet makes exactly one step of the given length.
    timeSteps(state, [&] { world.stepSimulation(World::STEP, 0); });
}
// The count is fixed so that each benchmark times the same stretch of the pile's life.
BENCHMARK(barePile)->Iterations(TIMED_STEPS)->Unit(benchmark::kMillisecond);

void pile(benchmark::State& state, bool listening) {
    const auto scene = makeShared<Scene>();
    scene->get_world()->set_gravity(GRAVITY);
    // The local pointer is gone on return, so the reference relies on the scene to keep the
    // object.
    const auto add = [&](zProxyType type, const Vector3& size, const Vector3& position) -> Proxy& {
        const auto object = makeShared<Object>();
        object->setPosition(position);
        object->set_proxy(new Proxy(type));
        object->get_proxy()->addBox(size.x, size.y, size.z);
        scene->add(object.get());
        return *object->get_proxy();
    };

    double events = 0;
    const SharedPtr<Delegate> listener = Test::callDelegate([&] { ++events; });
    add(PT_STATIC, FLOOR_SIZE, FLOOR_POSITION);
    for (const Vector3& position : pilePositions()) {
        Proxy& proxy = add(PT_DYNAMIC, Vector3::ONE, position);
        proxy.get_autodisable().disable();
        if (listening) {
            for (Event* event : {&proxy.collision, &proxy.colliding, &proxy.collisionEnded})
                *event += listener;
        }
    }

    // The half step that is left over has the entities blended in every frame.
    scene->update(World::STEP * 500.0f);
    // `World::STEP` is in seconds and `update` takes milliseconds, so this is one whole step.
    timeSteps(state, [&] { scene->update(World::STEP * 1000.0f); });
    // The settling steps fire events too, so the divisor is 230. It holds only while the benchmark
    // runs exactly `TIMED_STEPS` iterations.
    state.counters["events/step"] = events / (SETTLING_STEPS + TIMED_STEPS);
}
BENCHMARK_CAPTURE(pile, silent, false)->Iterations(TIMED_STEPS)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pile, listening, true)->Iterations(TIMED_STEPS)->Unit(benchmark::kMillisecond);

const Bench::AtMost silent{"Pile of 1,000 boxes / bare Bullet", "pile/silent", "barePile", 1.2};
const Bench::AtMost listening{"The same with listeners on each / bare Bullet", "pile/listening", "barePile", 1.5};

} // namespace
} // namespace Zorvik

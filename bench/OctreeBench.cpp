/*
 * Measures what the octree costs when objects move, when they come and go, and when a frustum
 * searches it. Moving and filling run with 5,000 and with 50,000 objects, so that a cost per
 * object that grows with the scene shows up as a ratio. The frustum query runs on the flat
 * `Partition` as well, for comparison. Except in `addAndRemove`, which times the filling itself, a
 * `FilledScene` is built before the timed loop.
 */
#include "Allocations.h"
#include "Ratio.h"

#include "core/shapes/Frustum.h"
#include "scene/OctreePartition.h"
#include "support/RandomMath.h"
#include "support/SceneFixtures.h"

namespace Zorvik {
namespace {

constexpr uint32_t FEW = 5'000;
constexpr uint32_t MANY = 50'000;
// Must not exceed `FEW`, since `move` indexes this many objects in the smaller scene too.
constexpr uint32_t MOVING = 1'000;
constexpr float REACH = 1000.0f;

std::vector<SharedPtr<Object>> scatterBalls(uint32_t count) {
    Test::RandomMath random;
    std::vector<SharedPtr<Object>> balls;
    for (uint32_t i = 0; i < count; ++i)
        balls.push_back(Test::makeBall(random.point(REACH)));
    return balls;
}

std::vector<SharedPtr<Object>> unboundedObjects(uint32_t count) {
    std::vector<SharedPtr<Object>> objects;
    for (uint32_t i = 0; i < count; ++i)
        objects.push_back(makeShared<Object>());
    return objects;
}

struct FilledScene {
    FilledScene(Partition* partition, uint32_t count) : objects(scatterBalls(count)), scene(partition) {
        for (const SharedPtr<Object>& object : objects)
            scene.add(object.get());
    }

    // Declared before the scene, so that the scene is destroyed first, while its objects still
    // exist.
    std::vector<SharedPtr<Object>> objects;
    Scene scene;
};

/// The same number of objects swing to and fro in each scene, far enough to change nodes now and then.
void move(benchmark::State& state, uint32_t count) {
    const FilledScene filled(new OctreePartition, count);
    uint32_t frame = 0;
    for (auto _ : state) {
        // Frames 0 to 49 step forwards and 50 to 99 step back. An object gets up to (150, 100, 50)
        // away and is back after 100 frames, give or take rounding, so the scene doesn't drift
        // apart however long the benchmark runs.
        const Vector3 step = Vector3(3, 2, 1) * (frame++ / 50 % 2 == 0 ? 1.0f : -1.0f);
        for (uint32_t i = 0; i < MOVING; ++i)
            filled.objects[i]->translate(step);
    }
    state.SetItemsProcessed(state.iterations() * MOVING);
}
BENCHMARK_CAPTURE(move, few, FEW);
BENCHMARK_CAPTURE(move, many, MANY);

void moveWithinNode(benchmark::State& state) {
    const FilledScene filled(new OctreePartition, MANY);
    Object& object = *filled.objects.front();
    const Partition* node = object.getPartition();
    float step = 0.001f;

    const Bench::Allocations allocations;
    // The sign flips before each move, so the object goes to and fro between two places a
    // thousandth apart.
    for (auto _ : state)
        object.translate(step = -step, 0, 0);
    allocations.report(state);
    // The figure only means something if the object stayed in its node. A run skipped with an
    // error is left out by the reporter, and the target then reads "not run".
    if (object.getPartition() != node)
        state.SkipWithError("The object left its node");
}
BENCHMARK(moveWithinNode);

template <class Kind>
void frustumQuery(benchmark::State& state) {
    const FilledScene filled(new Kind, MANY);

    // This pyramid has a hundredth of the scene's volume.
    Frustum frustum;
    frustum.set(0.1f, 700.0f, 0.396f, 0.396f);
    frustum.update({Quaternion(Vector3(1, 2, 3), 1.0f), {30, -70, 110}});

    for (auto _ : state) {
        // A new query each time, so that results and counts don't pile up. The scene stands still,
        // so each iteration finds the same and the last counters speak for all.
        PartitionQuery query;
        query.shape = &frustum;
        filled.scene.collect(query);
        state.counters["found"] = query.results.count();
        state.counters["tested"] = query.tested;
        state.counters["visited"] = query.visited;
    }
}
BENCHMARK(frustumQuery<Partition>);
BENCHMARK(frustumQuery<OctreePartition>);

// The objects outlive the scene of each iteration. Making and destroying the empty scene is timed
// too, but spread over all the objects.
void addAndRemove(benchmark::State& state, std::vector<SharedPtr<Object>> (*make)(uint32_t), uint32_t count) {
    const std::vector<SharedPtr<Object>> objects = make(count);
    for (auto _ : state) {
        Scene scene(new OctreePartition);
        for (const SharedPtr<Object>& object : objects)
            scene.add(object.get());
        for (const SharedPtr<Object>& object : objects)
            scene.remove(object.get());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK_CAPTURE(addAndRemove, few, scatterBalls, FEW);
BENCHMARK_CAPTURE(addAndRemove, many, scatterBalls, MANY);
BENCHMARK_CAPTURE(addAndRemove, fewUnbounded, unboundedObjects, FEW);
BENCHMARK_CAPTURE(addAndRemove, manyUnbounded, unboundedObjects, MANY);

// Both runs move 1,000 objects, so the ratio shows only what the other 45,000 add.
const Bench::AtMost moving{"Octree move, 50,000 / 5,000 objects", "move/many", "move/few", 2.0};
const Bench::CounterAtMost staying{"Octree move within a node", "moveWithinNode", "allocations", 0};
const Bench::FasterBy culling{"Frustum over 1%, octree / flat", "frustumQuery<OctreePartition>",
                              "frustumQuery<Partition>", 10.0};

// If it were quadratic, each object would cost ten times as much. Cache misses account for the rest.
const Bench::AtMost filling{"Octree add and remove, 50,000 / 5,000", "addAndRemove/many", "addAndRemove/few", 4.0};
// Here each removal has to get one object out of a node that holds them all, where a linear search
// would show most.
const Bench::AtMost crowding{"The same, all in the root", "addAndRemove/manyUnbounded", "addAndRemove/fewUnbounded",
                             4.0};

} // namespace
} // namespace Zorvik

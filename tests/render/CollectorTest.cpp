/*
 * Checks what a collector finds in an octree scene and how cascaded shadow cameras are placed. The
 * collector writes its finds into render lists, and tests compare them as multisets, so order is
 * free but a duplicate shows. One volume makes threads wait for each other, which forces the
 * search to be truly parallel. The drawing state outlives the collectors and gathers the records
 * they leave behind.
 */
#include "core/jobs/ThreadPool.h"
#include "render/DrawingState.h"
#include "render/Model.h"
#include "render/RenderTexture.h"
#include "scene/OctreePartition.h"
#include "support/LogCapture.h"
#include "support/MathMatchers.h"

#include <gmock/gmock.h>

#include <condition_variable>
#include <set>

namespace Zorvik::Test {

namespace {

/// Meets what lies at x >= 0. The first thread to test an object waits for a second, for some seconds at most.
class MeetingPlace : public Shape {
public:
    MeetingPlace() : Shape(ShapeType::Convex) {}

    // Boxes pass at once, without the lock or the wait, so they are never filtered. Other shapes
    // are judged by their bounds, and touching x = 0 is enough.
    bool intersects(const Shape& other) const override {
        if (other.getType() == ShapeType::AABox)
            return true;
        std::unique_lock lock(mutex);
        // Insertion succeeds once per thread, so each waits at most once. Waiting gives up the
        // mutex, which lets a second thread in to end the wait; the timeout keeps a
        // single-threaded run from hanging, and the test then fails on the thread count.
        if (threads.insert(ThreadPool::global().getThreadNumber()).second) {
            arrived.notify_all();
            arrived.wait_for(lock, std::chrono::seconds(20), [this] { return threads.size() > 1; });
        }
        AABox bounds;
        other.getAABox(bounds);
        return bounds.project(Vector3::UNIT_X).max >= 0.0f;
    }

    void update(const Transform&) override {}
    bool contains(const Shape&) const override { return false; }
    void getAABox(AABox&) const override {}
    std::unique_ptr<Shape> clone() const override { return nullptr; }

    // Read without the lock, so look at it only after collect() has returned.
    mutable std::set<uint32_t> threads;

private:
    mutable std::mutex mutex;
    mutable std::condition_variable arrived;
};

class CollectorTest : public testing::Test {
protected:
    Object* add(const SharedPtr<Model>& model, const Vector3& position) {
        auto* object = new Object;
        object->set_model(model.get());
        object->setPosition(position);
        scene->add(object);
        return object;
    }

    static std::multiset<const Object*> objectsOf(const RenderList& list) {
        std::multiset<const Object*> objects;
        for (const RenderPair& pair : list)
            objects.insert(pair.first->object);
        return objects;
    }

    SharedPtr<Scene> scene = makeShared<Scene>(new OctreePartition);
    DrawingState state;
};

TEST_F(CollectorTest, ManyThreadsFindEachObjectOnceAndShareItsSurfaces) {
    const auto texture = makeShared<RenderTexture>(1, 1);
    const auto screen = Model::createCube();
    screen->setMaterial(texture->get_material());
    const auto orphan = Model::createCube();
    // The render texture dies at the end of this statement, leaving a material whose texture is
    // gone. The objects must still be found, and the surface ends up with no material.
    orphan->setMaterial(makeShared<RenderTexture>(1, 1)->get_material());
    const auto hidden = Model::createCube();
    hidden->visible = false;

    const SharedPtr<Model> models[] = {screen, orphan, hidden};
    std::multiset<const Object*> expected;
    for (int i = 0; i < 3000; ++i) {
        // x runs from -38 to 38 in steps of 4, so the centres nearest to the boundary are at -2
        // and 2 and none lies on it.
        const Vector3 position(float(i % 20) * 4 - 38, float(i / 20 % 20) * 4, float(i / 400) * 4);
        const Object* object = add(models[i % 3], position);
        if (position.x > 0 && models[i % 3] != hidden)
            expected.insert(object);
    }

    const MeetingPlace volume;
    Collector collector(state);
    collector.collect(&volume, scene.get(), COLLECT_ALL);
    EXPECT_GT(volume.threads.size(), 1u);
    EXPECT_EQ(objectsOf(collector.lists.opaque), expected);
    // A thousand objects share this texture, yet it may be listed only once.
    EXPECT_THAT(collector.renderTextures, testing::ElementsAre(texture.get()));
    EXPECT_EQ(orphan->getSurface(0)->material, nullptr);
}

TEST_F(CollectorTest, NewSurfaceInManyPassesDoesntRaiseTheRefcountAlarm) {
    const LogCapture log;
    const auto cube = Model::createCube();
    for (int i = 0; i < 1000; ++i)
        add(cube, {float(i), 0, 0});
    // One pass more than the quotient, at 1000 objects each, takes the finds of the one shared
    // surface past the alarm count. References added per find and held by the pending records
    // would set it off.
    for (uint32_t pass = 0; pass <= RefCount::DANGEROUS_COUNT / 1000; ++pass)
        Collector(state).collect(nullptr, scene.get(), COLLECT_SOLID);
    EXPECT_TRUE(state.hasPendingRecords());
    EXPECT_EQ(log.errors(), LogCapture::Lines());
}

TEST_F(CollectorTest, UniqueCollectionsFindAnObjectOnce) {
    const Object* cube = add(Model::createCube(), {0, 5, 0});
    Collector collector(state);
    // Both rays pass through the same cube, so without the unique flag the second could list it
    // again.
    for (const float x : {-0.2f, 0.2f}) {
        const Ray ray({x, 0, 0}, Vector3::UNIT_Y, 10.0f);
        collector.collect(&ray, scene.get(), COLLECT_SOLID, true);
    }
    EXPECT_EQ(objectsOf(collector.lists.opaque), std::multiset{cube});
}

TEST_F(CollectorTest, CascadesEncloseTheSlicesOfTheViewAndMoveInWholeTexels) {
    const auto viewer = makeShared<Camera>(60.0f, 1.0f, 1.0f, 22.0f);
    viewer->setPosition(0.3f, 0, -0.7f);
    const CascadedShadowMap map(1024, 512, 3);
    const RenderCascadedShadowMap record(map, Quaternion(), *viewer, state);

    // The slices end at the depths 2, 6 and 22, and so wide a view has each sphere's centre at that end.
    const float depths[] = {2, 6, 22};
    ASSERT_EQ(record.cameras.count(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        // At 60 degrees the half width at depth d is d / sqrt(3), so a corner lies d * sqrt(2 / 3)
        // from the centre of the slice's end, which is 4.9 for a depth of 6.
        const float radius = depths[i] * std::sqrt(2.0f / 3.0f);
        // A texel covers 2 * radius / texels. For the first slice that is 3.266 / 1024 = 0.00319,
        // so 0.3 is 94.06 texels and snaps to 94, or 0.2998. Moving in whole texels keeps shadow
        // edges from flickering as the viewer moves.
        const auto snap = [&](float value, float texels) {
            return std::trunc(value / (2 * radius / texels)) * (2 * radius / texels);
        };
        EXPECT_MATRIX_NEAR(record.cameras[i]->projection.matrix,
                           Projection(-radius, radius, -radius, radius, 1, 2 * radius + 1).matrix, 1e-4f);
        // The camera stands 1 before the sphere, so its near plane at 1 touches the front and its
        // far plane at 2 * radius + 1 the back. Width and height snap by their own resolutions.
        EXPECT_VEC3_NEAR(record.cameras[i]->transform.get_position(),
                         Vector3(snap(0.3f, 1024), depths[i] - radius - 1, snap(-0.7f, 512)), 1e-4f);
    }
}

} // namespace

} // namespace Zorvik::Test

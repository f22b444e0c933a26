/*
 * Checks when, and on which thread, a cache destroys the GPU objects it was given. A stub cache
 * with empty prepare hooks takes the place of one with a device, and each recorded object writes
 * its id to a shared list as it dies. Tests drop meshes, drain the queue or empty the cache, then
 * read that list for the order of destruction.
 */
#include "render/Cache.h"

#include "render/Mesh.h"
#include "runtime/CallQueue.h"

#include <gmock/gmock.h>

#include <thread>

namespace Zorvik::Test {
namespace {

using testing::ElementsAre;

class CacheWithoutDevice : public Cache {
    void prepareSurface(Surface&, CallQueue*) override {}
    void prepareMaterial(Material&, CallQueue*) override {}
    void prepareShadowMap(ShadowMap&, CallQueue*) override {}
    void prepareRenderTexture(RenderTexture&, CallQueue*) override {}
    void prepareCascadedShadowMap(CascadedShadowMap&, CallQueue*) override {}
};

struct RecordedObject : GPUObject {
    RecordedObject(int id, std::vector<int>& released) : id(id), released(released) {}
    ~RecordedObject() override {
        // An object must die on the thread that created it, even if its mesh was dropped on
        // another one.
        EXPECT_EQ(std::this_thread::get_id(), home);
        released.push_back(id);
    }

    int id;
    std::vector<int>& released;
    std::thread::id home = std::this_thread::get_id();
};

class CacheTest : public testing::Test {
protected:
    SharedPtr<Mesh> upload(int id, CallQueue* releaseQueue) {
        auto mesh = makeShared<Mesh>();
        cache.add(new RecordedObject(id, released), mesh->gpuHandle, releaseQueue);
        return mesh;
    }

    // Members are destroyed in reverse order, so the cache goes first, while the queue and this
    // list still exist for late destructors.
    std::vector<int> released;
    CallQueue queue;
    CacheWithoutDevice cache;
};

TEST_F(CacheTest, AnObjectOutlivesItsResourceUntilTheQueueIsDrained) {
    const auto oldest = upload(1, &queue);
    auto dropped = upload(2, &queue);
    auto unqueued = upload(3, nullptr);
    cache.add(new RecordedObject(4, released));
    // This temporary mesh dies at once, yet 1 isn't in the list below: observing a handle doesn't
    // own its object.
    makeShared<Mesh>()->gpuHandle.observe(oldest->gpuHandle.get());

    dropped.reset();
    unqueued.reset();
    EXPECT_THAT(released, ElementsAre(3));
    queue.runAll();
    EXPECT_THAT(released, ElementsAre(3, 2));

    cache.releaseAll();
    EXPECT_THAT(released, ElementsAre(3, 2, 4, 1));
    EXPECT_FALSE(oldest->gpuHandle.isLive());
}

TEST_F(CacheTest, ResourcesMayDieOnAnotherThreadWhileTheCacheIsEmptied) {
    constexpr size_t COUNT = 2000;
    std::vector<SharedPtr<Mesh>> meshes;
    for (size_t i = 0; i < COUNT; ++i)
        meshes.push_back(upload(0, &queue));

    std::thread dropper([&meshes] { meshes.clear(); });
    // Draining until 500 of the 2000 are gone makes releaseAll() likely to overlap with the drops
    // still running.
    while (released.size() < COUNT / 4)
        queue.runAll();
    cache.releaseAll();
    dropper.join();
    queue.runAll();
    EXPECT_EQ(released.size(), COUNT);
}

} // namespace
} // namespace Zorvik::Test

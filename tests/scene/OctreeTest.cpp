/*
 * Checks an octree that splits, grows, shrinks and merges as objects come, move and go. Small
 * tests trace exact boxes and nodes for a known layout of balls; others feed in degenerate values
 * or change the tree while an object is entering it. A long random run applies the same steps to
 * an octree scene and a flat one and compares their answers to queries. The fixture ends each test
 * by checking the tree's structure and that nothing was logged.
 */
#include "scene/OctreePartition.h"

#include "core/jobs/ThreadPool.h"
#include "core/shapes/Box.h"
#include "core/shapes/Frustum.h"
#include "core/shapes/Ray.h"
#include "core/shapes/Sphere.h"
#include "render/Model.h"
#include "support/LogCapture.h"
#include "support/MathMatchers.h"
#include "support/RandomMath.h"
#include "support/SceneFixtures.h"

#include <gmock/gmock.h>

#include <atomic>
#include <limits>

namespace Zorvik::Test {
namespace {

using testing::IsEmpty;

// A node without children has height 0, so a root with one unsplit child has height 1.
uint32_t heightOf(const OctreePartition& node) {
    uint32_t height = 0;
    for (uint32_t i = 0; i < node.childCount(); ++i)
        height = std::max(height, 1 + heightOf(*node.child(i)));
    return height;
}

/// Whether parents, counts and boxes agree, in the node and all below it.
bool isConsistent(const OctreePartition& node) {
    uint32_t count = node.ownCount();
    for (uint32_t i = 0; i < node.childCount(); ++i) {
        const OctreePartition& child = *node.child(i);
        // The root takes objects from anywhere and its box need not enclose its child, so
        // containment is checked only below it.
        const bool inside = !node.parent() || node.getBounds().contains(child.getBounds());
        if (child.parent() != &node || !inside || !isConsistent(child))
            return false;
        count += child.count();
    }
    // A node's count covers itself and everything below. The root has no child or one, the top
    // cube; other nodes have none or eight.
    return count == node.count() && (node.childCount() == 0 || node.childCount() == (node.parent() ? 8u : 1u));
}

class OctreeTest : public testing::Test {
protected:
    void useTree(uint32_t mergeThreshold, uint32_t splitThreshold, float looseness) {
        // The partition is replaced before the scene, which is built on it. Objects of earlier
        // scenes stay in the list, so its size can exceed the scene's count.
        root = makeShared<OctreePartition>(mergeThreshold, splitThreshold, looseness);
        scene = makeShared<Scene>(root.get());
    }

    Object* add(const SharedPtr<Object>& object) {
        // The list holds a handle as well, which keeps the returned pointer valid until the entry
        // is popped.
        scene->add(objects.emplace_back(object).get());
        return object.get();
    }

    /// Fills the root to its threshold with balls that span the box from the origin to (100, 50, 2).
    void fillRoot() {
        // Gives 50 * 2 = 100 balls. The first is at (1, 1, 1) and the last, at index 99, is at
        // (99, 49, 1).
        for (int x = 0; x < 50; ++x) {
            for (const float y : {1.0f, 49.0f})
                add(makeBall({1.0f + 2.0f * static_cast<float>(x), y, 1}));
        }
    }

    [[nodiscard]] const OctreePartition& top() const { return *root->child(0); }

    void TearDown() override {
        EXPECT_TRUE(isConsistent(*root));
        EXPECT_THAT(log.lines(), IsEmpty());
    }

    LogCapture log;
    SharedPtr<OctreePartition> root = makeShared<OctreePartition>();
    SharedPtr<Scene> scene = makeShared<Scene>(root.get());
    std::vector<SharedPtr<Object>> objects;
};

TEST_F(OctreeTest, CrowdedRootMakesASplitCubeAroundItsObjects) {
    fillRoot();
    EXPECT_EQ(root->childCount(), 0u);
    // The 101st object tips the root over its threshold. Having no volume it cannot go into a
    // cube, so it stays in the root wherever it is placed.
    Object* unbounded = add(makeShared<Object>());

    ASSERT_EQ(root->childCount(), 1u);
    // The balls' box has its centre at (50, 25, 1) and a longest side of 100, so the cube reaches
    // 50 each way from there.
    EXPECT_VEC3_NEAR(top().getBounds().min, {0, -25, -49});
    EXPECT_VEC3_NEAR(top().getBounds().max, {100, 75, 51});
    ASSERT_EQ(top().childCount(), 8u);
    // In a child's index 4 stands for the upper half in x, 2 in y and 1 in z. Halves overlap:
    // child 4 starts at x = 50 - 1 = 49 and ends at y = 25 + 1 = 26.
    EXPECT_VEC3_NEAR(top().child(4)->getBounds().min, {49, -25, -49});
    EXPECT_VEC3_NEAR(top().child(4)->getBounds().max, {100, 26, 2});
    EXPECT_EQ(objects.front()->getPartition(), top().child(0));
    EXPECT_EQ(objects[99]->getPartition(), top().child(6));

    unbounded->setPosition(10, 10, 10);
    EXPECT_EQ(unbounded->getPartition(), root.get());
}

TEST_F(OctreeTest, ObjectChangesNodeWhenItsVolumeMovesOrIsReplaced) {
    fillRoot();
    Object* object = add(makeBall({10, 10, 1}));
    object->setPosition(500, 0, 0);
    // Outside the top cube, an object falls back to the root.
    EXPECT_EQ(object->getPartition(), root.get());
    object->setPosition(55, 60, 40);
    EXPECT_EQ(object->getPartition(), top().child(7));

    object->set_model(Model::createCylinder(8, 1, 8).get());
    // The wider volume crosses the middle at x = 50 by more than the overlap, so no single child
    // can hold it.
    EXPECT_EQ(object->getPartition(), &top());
    // Moves the volume's centre from (55, 60, 40) to (15, 10, -10), in the lower half on all axes,
    // although the object itself stays put.
    object->getBoundingVolume()->setOffset({{}, {-40, -50, -50}});
    EXPECT_EQ(object->getPartition(), top().child(0));
    object->set_model(makeShared<Model>().get());
    EXPECT_EQ(object->getPartition(), root.get());
}

TEST_F(OctreeTest, TreeGrowsTowardsObjectsOutsideAndShrinksWhenTheyLeave) {
    useTree(5, 100, 0);
    fillRoot();
    add(makeBall({10, 10, 1}));
    const OctreePartition* first = &top();
    // These lie beyond x = 100 and gather in the root until the 101st exceeds the threshold of
    // 100.
    for (int i = 0; i < 101; ++i)
        add(makeBall({150, 0, -40.0f + 0.75f * static_cast<float>(i)}));

    // The cube doubles towards the newcomers: up in x, down in y and z. The old top is thus low in
    // x and high in y and z, which is child 0 + 2 + 1 = 3.
    EXPECT_EQ(top().child(3), first);
    EXPECT_VEC3_NEAR(top().getBounds().min, {0, -125, -149});
    EXPECT_VEC3_NEAR(top().getBounds().max, {200, 75, 51});
    EXPECT_EQ(root->ownCount(), 0u);

    // Stops at 101 inside and 5 outside. The doubled cube is then given up, the old top returns
    // and the root holds the five.
    for (; objects.size() > 106; objects.pop_back())
        scene->remove(objects.back().get());
    EXPECT_EQ(&top(), first);
    EXPECT_EQ(root->ownCount(), 5u);

    for (; objects.size() > 4; objects.pop_back())
        scene->remove(objects.back().get());
    EXPECT_EQ(root->childCount(), 0u);
}

TEST_F(OctreeTest, DegenerateInputKeepsTheTreeShallow) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float huge = std::numeric_limits<float>::max();
    for (const float looseness : {0.01f, 0.5f, 7.0f, -1.0f, nan}) {
        SCOPED_TRACE(looseness);
        useTree(1, 2, looseness);
        // Equal points cannot be separated by splitting, so with a threshold of 2 only a limit in
        // the tree can stop it from going ever deeper.
        for (int i = 0; i < 300; ++i)
            add(makeBall({3, 3, 3}, 0));
        for (int i = 0; i < 300; ++i)
            add(makeBall({1000, 0, static_cast<float>(i)}, 0));
        // Doubling the largest float gives infinity. Such balls must still be kept and counted:
        // 300 + 300 + 4 = 604.
        for (const float x : {nan, huge, -huge, huge * 2})
            add(makeBall({x, 0, 0}));

        EXPECT_LT(heightOf(*root), 100u);
        // Repeated in the loop because TearDown sees only the last tree.
        EXPECT_TRUE(isConsistent(*root));
        EXPECT_EQ(objectsIn(*scene).size(), 604u);
    }
}

/// Brings others into the scene with it, as a GUI element does its children.
class Leader : public Object {
public:
    std::vector<SharedPtr<Object>> followers;
    int sceneChanges = 0;

private:
    void onSceneChanged() override {
        ++sceneChanges;
        // Runs while the leader's own change of scene is under way, so the followers alter the
        // tree in the middle of it. When the leader leaves, get_scene() is null and they leave
        // too.
        for (const SharedPtr<Object>& follower : followers)
            follower->setScene(get_scene());
    }
};

TEST_F(OctreeTest, ObjectMayChangeTheTreeWhenItEntersAndIsNotToldOfNodeChanges) {
    useTree(2, 3, 0.01f);
    RandomMath random;
    std::vector<SharedPtr<Leader>> leaders;
    for (int i = 0; i < 30; ++i) {
        const auto& leader = leaders.emplace_back(makeShared<Leader>());
        leader->set_model(Model::createCube().get());
        leader->setPosition(random.point(100));
        for (int k = 0; k < 8; ++k)
            leader->followers.push_back(makeBall(random.point(300)));
        leader->setScene(scene.get());
    }
    // 30 leaders with 8 followers each: 30 * 9 = 270.
    EXPECT_EQ(root->count(), 270u);

    for (const auto& leader : leaders) {
        // Splits have moved leaders between nodes by now, but only entering the scene may count.
        // It is read before setScene(nullptr), which is a change of its own.
        EXPECT_EQ(leader->sceneChanges, 1);
        leader->setScene(nullptr);
        EXPECT_TRUE(isConsistent(*root));
    }
    EXPECT_EQ(root->count(), 0u);
}

/// Does everything twice, in an octree and in a flat partition. Twins share a name.
class OctreeTwinTest : public OctreeTest {
protected:
    // True when a draw from 0 to chances falls below 1, so oneIn(4) takes a quarter of the range.
    bool oneIn(float chances) { return random.between(0, chances) < 1; }
    // Needs a non-empty list, since the remainder by zero is undefined; step() sees to that.
    size_t anyIndex() { return static_cast<size_t>(random.between(0, 1e6f)) % objects.size(); }
    Vector3 somewhere() { return focus + random.point(oneIn(20) ? 1e5f : 100.0f); }

    void addPair() {
        const auto type = oneIn(4) ? OT_LIGHT : OT_DEFAULT;
        Object* object = add(oneIn(200) ? makeShared<Object>(type) : makeBall(somewhere(), random.between(0, 4), type));
        const auto twin = makeShared<Object>(type);
        twin->set_xForm(object->get_xForm());
        if (const BoundingVolume* volume = object->getBoundingVolume())
            twin->setBoundingVolume(std::make_unique<BoundingVolume>(*twin, *volume));
        object->set_name(String(nextName++));
        twin->set_name(object->get_name());
        flat.add(twins.emplace_back(twin).get());
    }

    void removePair(size_t index) {
        for (auto* list : {&objects, &twins}) {
            // Both lists swap with the last entry in the same way, which keeps twins at equal
            // indices.
            std::swap((*list)[index], list->back());
            list->back()->setScene(nullptr);
            list->pop_back();
        }
    }

    void changePair(size_t index) {
        Transform place = objects[index]->get_xForm();
        if (oneIn(3))
            place.setScale(oneIn(10) ? random.between(-200, 200) : random.between(0, 4));
        else
            place.setPosition(oneIn(2) ? somewhere() : place.get_position() + random.point(3));
        objects[index]->set_xForm(place);
        twins[index]->set_xForm(place);
    }

    void step(size_t wantedCount) {
        if (!objects.empty() && oneIn(2))
            changePair(anyIndex());
        else if (objects.empty() || (objects.size() < wantedCount) != oneIn(10))
            addPair();
        else
            removePair(anyIndex());
    }

    void expectEqualAnswers() {
        const Transform place(random.rotation(), focus + random.point(100));
        Frustum frustum;
        frustum.set(0.1f, random.between(50, 400), random.between(0.1f, 1.2f), random.between(0.1f, 1.2f));
        Box box(random.between(5, 400), random.between(5, 400), random.between(5, 400));
        AABox alignedBox(random.between(5, 400), random.between(5, 400), random.between(5, 400));
        Sphere sphere({}, random.between(5, 200));
        Ray ray({}, Vector3::UNIT_Y, 300);

        for (Shape* shape : std::initializer_list<Shape*>{&frustum, &box, &alignedBox, &sphere, &ray, nullptr}) {
            if (shape)
                shape->update(place);
            const bool filtered = oneIn(2);
            std::vector<String> found = answer(*scene, shape, filtered);
            std::vector<String> expected = answer(flat, shape, filtered);
            // Sizes are compared first for a short message; the plain truth check then avoids
            // printing long lists of names.
            ASSERT_EQ(found.size(), expected.size()) << "shape " << (shape ? static_cast<int>(shape->getType()) : 0);
            ASSERT_TRUE(found == expected);
        }
        ASSERT_TRUE(isConsistent(*root));
    }

    std::vector<String> answer(const Scene& asked, const Shape* shape, bool filtered) {
        PartitionQuery query;
        query.shape = shape;
        if (filtered) {
            query.types.add(OT_DEFAULT);
            query.preFilter = [](Object* object) { return object->get_scale().x < 3.5f; };
            query.postFilter = [this](Object* object) {
                // The post-filter may run on several threads at once, which is why the flag is
                // atomic.
                if (ThreadPool::global().getThreadNumber() != 0)
                    ranOnPool = true;
                return object->get_scale().x > 0.5f;
            };
        }
        asked.collect(query);

        std::vector<String> names;
        for (const SharedPtr<Object>& object : query.results)
            names.push_back(object->get_name());
        // The two partitions may return objects in different orders. Sorting removes that but
        // still shows a missing or repeated name.
        std::sort(names.begin(), names.end());
        return names;
    }

    RandomMath random;
    Vector3 focus;
    Scene flat;
    std::vector<SharedPtr<Object>> twins;
    int32_t nextName = 0;
    std::atomic<bool> ranOnPool = false;
};

TEST_F(OctreeTwinTest, AnswersAsTheFlatPartitionDoesThroughGrowthSplitsAndMerges) {
    useTree(4, 12, 0.05f);
    for (const size_t wantedCount : {1500u, 2u, 300u, 1500u, 30u, 400u, 0u}) {
        focus = random.point(3000);
        for (int i = 1; i <= 4000; ++i) {
            step(wantedCount);
            if (i % 200 == 0) {
                // A fatal assertion only leaves the function it is in, so the caller has to check
                // for it to stop the run.
                ASSERT_NO_FATAL_FAILURE(expectEqualAnswers()) << "step " << i << " towards " << wantedCount;
            }
        }
        // The tree must be deep after the large targets and flat again after 2 and 0.
        EXPECT_EQ(heightOf(*root) > 2, wantedCount > 2);
    }
    EXPECT_TRUE(ranOnPool);
    for (const SharedPtr<Object>& object : objects)
        EXPECT_EQ(object.useCount(), 2u);
}

TEST_F(OctreeTest, QueryExaminesOnlyTheNodesThatItsShapeReaches) {
    fillRoot();
    add(makeBall({10, 10, 1}));
    // The box ends at z = -0.5, below the balls and the upper children, which both start at z = 0.
    // The query thus enters the root, the top and child 0, tests what the latter two hold and
    // finds nothing.
    const AABox corner({0, 0, -5}, {3, 3, -0.5f});
    PartitionQuery query;
    query.shape = &corner;
    scene->collect(query);
    EXPECT_EQ(query.visited, 3u);
    EXPECT_EQ(query.tested, top().ownCount() + top().child(0)->count());
    EXPECT_THAT(resultsOf(query), IsEmpty());
}

} // namespace
} // namespace Zorvik::Test

/*
 * Checks what belongs to a scene, who keeps it alive and how queries filter it. Objects are added,
 * moved and removed through the scene, through setScene and directly through the partition, and
 * the tests read back the object's scene, the partition's count and the log. Some cases turn on
 * ownership: an object held by its scene alone, and a partition that passes from one scene to the
 * next.
 */
#include "scene/Scene.h"

#include "core/shapes/AABox.h"
#include "render/Light.h"
#include "scene/OctreePartition.h"
#include "support/LogCapture.h"
#include "support/SceneFixtures.h"

#include <gmock/gmock.h>

namespace Zorvik::Test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

TEST(SceneTest, ObjectIsInOneSceneAtATime) {
    Scene first;
    Scene second(new OctreePartition);
    const auto object = makeBall({});
    const LogCapture log;
    EXPECT_FALSE(first.add(nullptr));
    EXPECT_TRUE(first.add(object.get()));
    EXPECT_FALSE(second.add(object.get()));
    // Goes past the scene to the partition, which must refuse an object held elsewhere and leave
    // it in the first scene.
    second.getPartition().add(*object);
    second.getPartition().remove(*object);
    EXPECT_EQ(object->get_scene(), &first);
    EXPECT_THAT(
        log.lines(),
        ElementsAre("WARNING - Object is already in a scene. Remove object from scene before adding it to another!",
                    "WARNING - Object already in a partition! Ignoring call.",
                    "ERROR - Wrong partition to remove from :("));

    // Removal works through the object's own scene: although called on the second, it takes the
    // object out of the first and drops that scene's reference.
    second.remove(object.get());
    second.remove(nullptr);
    EXPECT_EQ(first.getPartition().count(), 0u);
    EXPECT_EQ(object.useCount(), 1u);
    EXPECT_TRUE(second.add(object.get()));
}

TEST(SceneTest, SetSceneMovesAnObjectThatOnlyItsSceneHolds) {
    Scene first;
    Scene second;
    auto* object = new Object;
    object->setScene(&first);
    const WeakPtr<Object> weak = object;
    // The first scene holds the only reference, so the move must keep the object alive between
    // leaving one scene and entering the other.
    object->setScene(&second);
    EXPECT_THAT(objectsIn(first), IsEmpty());
    EXPECT_THAT(objectsIn(second), ElementsAre(object));
    object->setScene(nullptr);
    EXPECT_TRUE(weak.expired());
}

TEST(SceneTest, DirectionalLightsAreKeptBesideThePartition) {
    Scene scene;
    const auto sun = makeShared<DirectionalLight>();
    const auto lamp = makeShared<PointLight>();
    scene.add(sun.get());
    scene.add(lamp.get());
    EXPECT_THAT(objectsIn(scene), ElementsAre(lamp.get()));
    // A directional light is listed by the scene but does not name it as its own, and clear()
    // leaves it in place.
    EXPECT_EQ(sun->get_scene(), nullptr);

    scene.clear();
    EXPECT_EQ(lamp->get_scene(), nullptr);
    EXPECT_EQ(scene.getDirectionalLights().count(), 1u);
    scene.remove(sun.get());
    EXPECT_EQ(scene.getDirectionalLights().count(), 0u);
}

TEST(SceneTest, PartitionServesOneSceneAtATime) {
    const auto partition = makeShared<OctreePartition>(1, 2, 0.01f);
    auto first = makeShared<Scene>(partition.get());
    std::vector<SharedPtr<Object>> objects;
    for (int i = 0; i < 10; ++i)
        first->add(objects.emplace_back(makeBall({10.0f * static_cast<float>(i), 0, 0})).get());
    // The partition is in use, so this temporary scene gets another one and the first scene keeps
    // its objects.
    EXPECT_NE(&Scene(partition.get()).getPartition(), partition.get());
    EXPECT_EQ(objects[5]->get_scene(), first.get());

    first.reset();
    EXPECT_EQ(objects[5]->get_scene(), nullptr);
    EXPECT_EQ(partition->count(), 0u);

    Scene second(partition.get());
    second.add(objects[5].get());
    // One ball is too few to cause a split, so a child node here shows that the emptied tree kept
    // its nodes.
    EXPECT_NE(objects[5]->getPartition(), partition.get()) << "a node that the first scene made";
    EXPECT_EQ(objects[5]->get_scene(), &second);
}

TEST(SceneTest, QueryFiltersByTypeThenBeforeAndAfterTheShape) {
    Scene scene;
    const auto camera = makeBall({}, 1, OT_CAMERA);
    const auto light = makeBall({}, 1, OT_LIGHT);
    const auto unbounded = makeShared<Object>();
    const auto distant = makeBall({100, 0, 0});
    for (const auto& object : {camera, light, unbounded, distant})
        scene.add(object.get());
    const AABox box(4, 4, 4);
    // An object without a volume matches any box, whereas the distant ball does not.
    EXPECT_THAT(objectsIn(scene, &box), UnorderedElementsAre(camera.get(), light.get(), unbounded.get()));

    PartitionQuery byType;
    byType.types.add(OT_LIGHT);
    byType.types.add(OT_CAMERA);
    byType.preFilter = [](Object*) { return false; };
    scene.collect(byType);
    // Results follow the order in which the types were added, light before camera, not the order
    // of the objects.
    EXPECT_THAT(resultsOf(byType), ElementsAre(light.get(), camera.get())) << "no shape, so no pre-filter";

    PartitionQuery filtered;
    std::vector<Object*> offered;
    filtered.shape = &box;
    filtered.preFilter = [&](Object* object) { return object != camera.get(); };
    filtered.postFilter = [&](Object* object) { return offered.emplace_back(object) != light.get(); };
    scene.collect(filtered);
    // The pre-filter drops the camera and the box drops the distant ball, so neither reaches the
    // post-filter. All four still count as tested.
    EXPECT_THAT(offered, ElementsAre(unbounded.get(), light.get()));
    EXPECT_THAT(resultsOf(filtered), ElementsAre(unbounded.get()));
    EXPECT_EQ(filtered.tested, 4u);
    EXPECT_EQ(filtered.visited, 1u);

    filtered.results.clear();
    scene.getPartition().collectAll(filtered);
    // The box is ignored here, so the distant ball appears, but both filters apply: the camera
    // would pass the second and is stopped by the first.
    EXPECT_THAT(resultsOf(filtered), ElementsAre(unbounded.get(), distant.get()));
}

} // namespace
} // namespace Zorvik::Test

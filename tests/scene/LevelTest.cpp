/*
 * Checks that a level puts what it is given into its scene, finds it again by name or index, and
 * holds on to it by itself. The fixture builds the level on a scene, and the tests clear the scene
 * or drop the level to see which of them keeps an object alive.
 */
#include "scene/Level.h"

#include "physics/Proxy.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "scene/Locator.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

namespace Zorvik::Test {
namespace {

class LevelTest : public testing::Test {
protected:
    SharedPtr<Scene> scene = makeShared<Scene>();
    SharedPtr<Level> level = makeShared<Level>(scene.get());
};

TEST_F(LevelTest, FillsItsSceneAndKeepsWhatTheSceneDrops) {
    level->addCamera("main", makeShared<Camera>(60.0f, 1.0f, 1.0f, 100.0f));
    level->addLight("main", makeShared<PointLight>());
    level->addObject("main", makeShared<Object>());
    level->addLocator("main", makeShared<Locator>());
    EXPECT_EQ(level->getCamera("main")->get_scene(), scene.get());
    EXPECT_EQ(level->getLight("main")->get_scene(), scene.get());
    EXPECT_EQ(level->getObject("main")->get_scene(), scene.get());
    EXPECT_TRUE(level->getLocator("main"));
    EXPECT_FALSE(level->getCamera("Main"));

    // A weak handle, so that the level's own reference decides whether the object lives.
    const WeakPtr<Object> object = level->getObject(0);
    scene->clear();
    EXPECT_TRUE(object);
    level.reset();
    EXPECT_FALSE(object);
}

TEST_F(LevelTest, KeepsAnObjectWithAProxyButDoesNotListIt) {
    auto wall = makeShared<Object>();
    wall->set_proxy(new Proxy(PT_STATIC));
    level->addObject("wall", wall);
    EXPECT_EQ(wall->get_scene(), scene.get());
    EXPECT_EQ(level->getObjectCount(), 0u);
    EXPECT_FALSE(level->getObject("wall"));

    // Empties the local handle; once the scene is cleared too, the level must be what keeps the
    // wall.
    const WeakPtr<Object> watched = std::exchange(wall, nullptr);
    scene->clear();
    EXPECT_TRUE(watched);
}

TEST_F(LevelTest, IndicesGoByNameButForTheLatest) {
    for (const char* name : {"c", "b", "a"})
        level->addObject(name, makeShared<Object>());
    // Added as c, b, a and indexed as b, c, a: sorted by name, with the last added still at the
    // end. An index past the end gives an empty handle.
    EXPECT_EQ(level->getObject(0), level->getObject("b"));
    EXPECT_EQ(level->getObject(1), level->getObject("c"));
    EXPECT_EQ(level->getObject(2), level->getObject("a"));
    EXPECT_FALSE(level->getObject(3));
}

TEST_F(LevelTest, AnObjectWhoseNameIsTakenStaysInTheScene) {
    const auto first = makeShared<Object>();
    const auto second = makeShared<Object>();
    level->addObject("box", first);
    level->addObject("box", second);
    EXPECT_EQ(level->getObjectCount(), 1u);
    // The newer object takes over the name, while the older one leaves the level's list but not
    // the scene.
    EXPECT_EQ(second, level->getObject("box"));
    EXPECT_EQ(first->get_scene(), scene.get());
}

} // namespace
} // namespace Zorvik::Test

#pragma once

#include "physics/World.h"
#include "scene/Object.h"
#include "scene/Scene.h"
#include "support/LogCapture.h"
#include "support/MathMatchers.h"

#include <gtest/gtest.h>

namespace Zorvik::Test {

/// A scene with a world, which has no gravity until a test sets it. A test fails on a line of the log that it leaves.
class PhysicsTest : public testing::Test {
protected:
    static constexpr Vector3 GRAVITY{0.0f, 0.0f, -10.0f};

    void TearDown() override { EXPECT_EQ(log.lines(), LogCapture::Lines{}); }

    /// An object of the scene, with that proxy.
    SharedPtr<Object> addObject(Proxy* proxy, const Vector3& position = {}) {
        auto object = makeShared<Object>();
        object->setPosition(position);
        object->set_proxy(proxy);
        scene->add(object.get());
        return object;
    }

    /// Of density 1.
    SharedPtr<Object> addBox(zProxyType type, const Vector3& position = {}, const Vector3& size = Vector3::ONE) {
        auto object = addObject(new Proxy(type), position);
        object->get_proxy()->addBox(size.x, size.y, size.z);
        return object;
    }

    /// A slab whose top is at z = 0. Also turns gravity on.
    SharedPtr<Object> addFloor() {
        world->set_gravity(GRAVITY);
        return addBox(PT_STATIC, {0.0f, 0.0f, -0.5f}, {100.0f, 100.0f, 1.0f});
    }

    /// Runs frames of one step each. The first is almost a step longer, so that from then on entities are shown where
    /// their bodies are, to within a thousandth of a step.
    void step(int count = 1) {
        constexpr float STEP_MS = World::STEP * 1000.0f;
        if (!std::exchange(hasStepped, true))
            scene->update(STEP_MS * 0.999f);
        for (int i = 0; i < count; ++i)
            scene->update(STEP_MS);
    }

    void simulate(float seconds) { step(static_cast<int>(std::lround(seconds / World::STEP))); }

    /// The lines of the log so far, which it then forgets.
    LogCapture::Lines takeLog() {
        LogCapture::Lines lines = log.lines();
        log.clear();
        return lines;
    }

    LogCapture log;
    SharedPtr<Scene> scene = makeShared<Scene>();
    World* world = scene->get_world(); ///< Lives as long as the scene.

private:
    bool hasStepped = false;
};

} // namespace Zorvik::Test

/*
 * Checks what a pick reports: scene, object and position. A pick is only a request, answered
 * through its callback during a later frame, so the helper pick asks, draws twice and checks that
 * the answer comes with the second frame and just once. objectAt does the same for a world point,
 * which it first projects to a pixel. Tests that ask several times at once, or ask a render
 * texture, use ask and draw the two frames themselves.
 */
#include "render/PickingRequest.h"
#include "render/RenderTexture.h"
#include "support/RenderFixture.h"

namespace Zorvik::Test {

namespace {

class PickingTest : public RenderTest {
protected:
    struct Answer {
        Scene* scene = nullptr;
        Object* object = nullptr;
        Vector3 position;
        int count = 0;
    };

    // The callback keeps a reference, so the answer must stay alive and in place until the frame
    // that fills it. The count goes up with each call, which reveals a pick that is answered
    // twice.
    static void ask(Canvas& canvas, Pixel pixel, Answer& answer) {
        canvas.pick(pixel.x, pixel.y, [&answer](Scene* where, Object* what, const Vector3& position, const Vector3&) {
            answer = {where, what, position, answer.count + 1};
        });
    }

    Answer pick(Pixel pixel) {
        Answer answer;
        ask(*window.get(), pixel, answer);
        draw();
        EXPECT_EQ(answer.count, 0);
        draw();
        EXPECT_EQ(answer.count, 1);
        return answer;
    }

    Object* objectAt(const Vector3& point) { return pick(project(point)).object; }
};

TEST_F(PickingTest, GivesTheNearestObjectAndThePosition) {
    // The cube stands between two walls, one added before it and one after, so the order of adding
    // can't decide. Its front is at depth 4, where 16 pixels right and 8 up from the middle are 1
    // and 0.5 units: from the camera at x = 1 that gives (2, 4, 0.5).
    addQuad({0, 9, 0}, 10.0f);
    const auto cube = addModel(Model::createCube(), {2, 5, 1}, 2.0f);
    addQuad({0, 8, 0}, 10.0f);
    camera->setPosition(1, 0, 0);

    const Answer hit = pick({SIZE / 2 + 16, SIZE / 2 - 8});
    EXPECT_EQ(hit.scene, scene.get());
    EXPECT_EQ(hit.object, cube.get());
    EXPECT_VEC3_NEAR(hit.position, Vector3(2, 4, 0.5f), 0.03f);

    // A miss is answered too: it still names the scene, with no object and a zero position.
    const Answer miss = pick({2, 2});
    EXPECT_EQ(miss.scene, scene.get());
    EXPECT_EQ(miss.object, nullptr);
    EXPECT_VEC3_NEAR(miss.position, Vector3::ZERO);
}

TEST_F(PickingTest, OrthographicViewGivesThePositionFarFromItsAxis) {
    // One unit is one pixel here, and the view's axis runs through a corner of the window. Pixel
    // 104, 96 up from the bottom, therefore lies at x = 104, z = 96, whatever the depth.
    camera->setOrthogonal(0, 128, 128, 0, 0.5f, 10);
    camera->setPosition(0, -1, 0);
    const auto quad = addQuad({100, 2, 90}, 20.0f);

    const Answer hit = pick({104, SIZE - 96});
    EXPECT_EQ(hit.object, quad.get());
    EXPECT_VEC3_NEAR(hit.position, Vector3(104, 2, 96), 0.01f);
}

TEST_F(PickingTest, LooksThroughHolesGlassGlowAndBacks) {
    const auto wall = addQuad({0, 8, 0}, 20.0f, unlit(Color::WHITE));
    const auto cutOut = lit(Color::WHITE, MT_TRANSPARENT);
    cutOut->addTexture({{}, makeTexture(2, 1, {Color(1.0f, 1.0f, 1.0f, 0.0f), Color::WHITE})});
    const auto fence = addQuad({0, 4, 0}, 4.0f, cutOut);
    const auto glow = lit(Color::WHITE);
    glow->set_mode(DM_ADDITIVE);
    addQuad({0, 2, 0}, 4.0f, glow);
    addQuad({0, 3, 0}, 6.0f, unlit(Color::WHITE, MT_TRANSLUCENT));
    // Both rays pass the glow and the glass first. The left one then goes through the clear texel
    // of the fence, and the right one meets its solid half.
    EXPECT_EQ(objectAt({-1.5f, 4, 0}), wall.get());
    EXPECT_EQ(objectAt({1.5f, 4, 0}), fence.get());

    // A half turn about X shows the fence's back but keeps its solid half on the right, so only
    // the culling of backs changes the answer.
    fence->setRotation(Vector3::UNIT_X, PI);
    EXPECT_EQ(objectAt({1.5f, 4, 0}), wall.get());
    cutOut->set_dualSided(true);
    EXPECT_EQ(objectAt({1.5f, 4, 0}), fence.get());
}

TEST_F(PickingTest, TopRowAndRightEdgeCanBePicked) {
    const auto wall = addQuad({0, 4, 0}, 20.0f);
    EXPECT_EQ(pick({5, 0}).object, wall.get());
    // SIZE is one past the last column.
    EXPECT_EQ(pick({SIZE, 5}).object, wall.get());
}

TEST_F(PickingTest, HighestLayerWinsAndNamesItsOwnScene) {
    const auto wall = addQuad({0, 2, 0}, 20.0f);
    // From here on addQuad fills the upper scene. Its button is 8 units from its camera and the
    // wall only 2 from the other, so the layer has to count before the distance.
    const SharedPtr<Scene> lowerScene = std::exchange(scene, makeShared<Scene>());
    const auto upperCamera = makeShared<Camera>(90.0f, 1.0f, 0.1f, 100.0f);
    upperCamera->setPosition(0, 0, 50);
    scene->add(upperCamera.get());
    viewport->addCamera(1, upperCamera.get());
    const auto button = addQuad({0, 8, 50}, 2.0f);

    Answer upper;
    Answer lower;
    ask(*window.get(), {SIZE / 2, SIZE / 2}, upper);
    // The button covers only the middle of the window, so this pick falls through to the lower
    // scene.
    ask(*window.get(), {10, 10}, lower);
    draw();
    draw();
    EXPECT_EQ(upper.scene, scene.get());
    EXPECT_EQ(upper.object, button.get());
    EXPECT_VEC3_NEAR(upper.position, Vector3(0, 8, 50), 0.01f);
    EXPECT_EQ(lower.scene, lowerScene.get());
    EXPECT_EQ(lower.object, wall.get());
}

TEST_F(PickingTest, NothingIsLeftOfAnEarlierPickOutsideTheLastViewport) {
    // This small viewport is added last and covers neither picked pixel.
    const auto corner = makeShared<Viewport>(0, 0, 8, 8);
    corner->addCamera(0, camera.get());
    window->addViewport(corner.get());
    const auto quad = addQuad({0, 4, 0}, 2.0f);
    EXPECT_EQ(objectAt({0.5f, 4, 0}), quad.get());

    // The ray still meets its bounding sphere.
    quad->translate(-0.7f, 0, 0);
    EXPECT_EQ(objectAt({0.5f, 4, 0}), nullptr);
}

TEST_F(PickingTest, ObjectLivesUntilItsPickIsAnswered) {
    const WeakPtr<Object> quad = addQuad({0, 4, 0}, 2.0f);
    bool answered = false;
    window->pick(SIZE / 2, SIZE / 2, [&](Scene*, Object* object, const Vector3&, const Vector3&) {
        // A null object is ruled out first, as it could equal the pointer of a quad that has
        // already died.
        answered = object && object == quad.get();
    });
    renderer->render();
    // Now only the pending pick can keep the quad alive, and it has to let go once it has
    // answered.
    scene->remove(quad.get());
    renderer->render();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(quad.expired());
}

TEST_F(PickingTest, RenderTextureIsAnsweredToo) {
    const auto texture = makeShared<RenderTexture>(SIZE, SIZE);
    texture->addViewport(viewport.get());
    addQuad({3, 4, 0}, 1.0f, texture->get_material());
    const auto quad = addQuad({0, 4, 0}, 2.0f);

    Answer answer;
    ask(*texture, {SIZE / 2, SIZE / 2}, answer);
    draw();
    draw();
    EXPECT_EQ(answer.object, quad.get());
}

TEST_F(PickingTest, WithoutItsMaterialEveryPickMisses) {
    RendererSettings settings = defaultRendererSettings();
    settings.materials[RendererSettings::PickingMat] = "";
    startRenderer(settings);
    addQuad({0, 4, 0}, 2.0f);
    // The pick is still answered in the second frame, only without an object, and the warning
    // comes once for both frames.
    EXPECT_EQ(objectAt({0, 4, 0}), nullptr);
    EXPECT_EQ(log.count("WARNING - You're trying to do picking, but you didn't specify a picking material"), 1);
    log.clear();
}

} // namespace

} // namespace Zorvik::Test

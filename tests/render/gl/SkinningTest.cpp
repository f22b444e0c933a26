#include "render/PickingRequest.h"
#include "support/RenderFixture.h"
#include "support/Rigs.h"

namespace Zorvik::Test {
namespace {

using SkinningTest = RenderTest;

/// An upright arm of two unit squares, with its elbow at z = 0.5. Each square follows one bone.
SharedPtr<Model> makeArm() {
    const auto model = makeShared<Model>();
    model->bindPoses = {{"upper", {}}, {"lower", at(0, 0, 0.5f), 0}};
    for (const uint32_t bone : {0u, 1u}) {
        const auto surface = Surface::createPoster(1.0f, 1.0f);
        Mesh& mesh = *surface->mesh;
        for (Vector3& position : mesh.positions) {
            position = position * Vector3(0.5f, 1, 1) + Vector3(0, 0, float(bone));
            mesh.boneWeights.add({1, 0, 0, 0});
            mesh.boneIndices.append(std::array{bone, 0u, 0u, 0u});
        }
        model->surfaces.add(surface);
    }
    return model;
}

TEST_F(SkinningTest, AClipBendsTheMeshOnScreen) {
    const auto bend = makeClip(2, 1, 2, [](uint32_t frame, uint32_t bone) {
        return bone == 0 ? Transform() : Transform({Vector3::UNIT_Y, float(frame) * PI / 2}, {0, 0, 0.5f});
    });
    const struct {
        bool isLit;
        bool isTextured;
    } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    addSun();
    for (const auto& [isLit, isTextured] : cases) {
        SCOPED_TRACE(testing::Message() << "lit " << isLit << ", textured " << isTextured);
        const auto material = isLit ? lit(Color::WHITE, MT_SKIN) : unlit(Color::WHITE, MT_SKIN);
        if (isTextured)
            material->addTexture({{}, makeTexture(1, 1, {Color::GREEN})});
        const Color skin = isTextured ? Color::GREEN : Color::WHITE;

        const auto arm = addModel(makeArm(), {-1, 4, -1}, 2.0f, material);
        arm->set_animator(new Animator);
        arm->get_animator()->play(bend.get(), false);
        const Vector3 tips[] = {{-1, 4, 1.7f}, {0.2f, 4, 1.2f}, {0.7f, 4, 0}};
        for (uint32_t pose = 0; pose < 3; ++pose) {
            draw();
            EXPECT_PIXEL(colorAt({-1, 4, -1.5f}), skin);
            for (uint32_t tip = 0; tip < 3; ++tip)
                EXPECT_PIXEL(colorAt(tips[tip]), tip == pose ? skin : Color::BLACK) << pose << " " << tip;
            scene->update(500);
        }
        arm->get_model()->visible = false;
    }
}

TEST_F(SkinningTest, AStretchedBoneStretchesAlongItsOwnAxes) {
    // A bone at the model's origin, turned a quarter about Z in its bind pose, and a square of side 1 about (0, 1, 0)
    // in the model's XY plane. The object turns that plane to face the camera: the model's (x, y, 0) is drawn at
    // (x, 4, y - 2).
    const auto model = makeShared<Model>();
    model->bindPoses = {{"bone", {aboutZ(PI / 2), {}}}};
    const auto surface = Surface::createPoster(1.0f, 1.0f);
    for (Vector3& position : surface->mesh->positions) {
        position = {position.x, position.z + 1, 0};
        surface->mesh->boneWeights.add({1, 0, 0, 0});
        surface->mesh->boneIndices.append(std::array{0u, 0u, 0u, 0u});
    }
    model->surfaces.add(surface);
    const auto object = addModel(model, {0, 4, -2}, 1.0f, unlit(Color::WHITE, MT_SKIN));
    object->setRotation(Vector3::UNIT_X, PI / 2);
    const auto seen = [&](float x, float y) { return colorAt({x, 4, y - 2}); };

    // Stretched to twice its length along its own X axis, which is the model's Y: the square's point at (0, 1, 0)
    // goes to (0, 2, 0), and the square now spans y from 1 to 3 and x still from -0.5 to 0.5.
    object->get_skeleton()->getBone("bone")->setScale(2, 1, 1);
    draw();
    for (const auto& [x, y, covered] : {std::tuple{0.0f, 2.0f, true},
                                        {0.0f, 2.8f, true},
                                        {0.0f, 1.2f, true},
                                        {0.0f, 0.8f, false},
                                        {0.0f, 3.2f, false},
                                        {0.4f, 2.0f, true},
                                        {0.6f, 2.0f, false},
                                        {-0.6f, 2.0f, false}})
        EXPECT_PIXEL(seen(x, y), covered ? Color::WHITE : Color::BLACK) << x << ", " << y;
}

TEST_F(SkinningTest, TheShadowBendsToo) {
    addSun({1, 1, 0})->setShadowMap(TX_1024, TX_1024);
    addQuad({0, 8, 0}, 16.0f, lit(Color::WHITE));
    const auto arm = addModel(makeArm(), {-1, 4, -1}, 2.0f, lit(Color::WHITE, MT_SKIN));
    arm->get_skeleton()->getBone("lower")->rotate(Vector3::UNIT_Y, PI / 2);
    draw();
    EXPECT_PIXEL(colorAt({4.5f, 8, 0}), Color::BLACK);
    EXPECT_PIXEL(colorAt({3, 8, 1.5f}), grey(std::sqrt(0.5f)));
}

TEST_F(SkinningTest, TheMeshIsPickedWhereItIsBentTo) {
    const auto arm = addModel(makeArm(), {-1, 4, -1}, 2.0f, lit(Color::WHITE, MT_SKIN));
    arm->get_skeleton()->getBone("lower")->rotate(Vector3::UNIT_Y, PI / 2);
    std::vector<Object*> hits;
    for (const Vector3& tip : {Vector3(0.7f, 4, 0), Vector3(-1, 4, 1.7f)}) {
        const Pixel pixel = project(tip);
        window->pick(pixel.x, pixel.y,
                     [&hits](Scene*, Object* hit, const Vector3&, const Vector3&) { hits.push_back(hit); });
        draw();
        draw();
    }
    EXPECT_EQ(hits, (std::vector<Object*>{arm.get(), nullptr}));
}

} // namespace
} // namespace Zorvik::Test

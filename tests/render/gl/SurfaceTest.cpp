/*
 * Checks how a surface's material, texture, mesh and bones decide the pixels it gives. Most tests
 * place quads or small models at known depths, draw a frame and compare a few points with colors
 * worked out by hand. Several change a material, object or scene and draw again, so they also
 * cover what must be updated after the first frame. Points are given in world space, and a probe
 * is often set just inside or just outside an edge.
 */
#include "animation/SkelBone.h"
#include "animation/Skeleton.h"
#include "scene/resources/FreeImageBitmap.h"
#include "scene/resources/ResourcePool.h"
#include "support/Files.h"
#include "support/RenderFixture.h"

namespace Zorvik::Test {

namespace {

constexpr Vector3 AHEAD(0.0f, 4.0f, 0.0f);

using SurfaceTest = RenderTest;

// Changes the given material itself and hands it back, so that it can be used inside a call.
SharedPtr<Material> textured(SharedPtr<Material> material, const SharedPtr<Texture>& texture) {
    material->addTexture({{}, texture});
    return material;
}

TEST_F(SurfaceTest, EachModeAndTypeTreatsATextureItsOwnWay) {
    // Over a blue background, the texture's left half is red with an alpha of 0.4, and its right half solid green.
    const Color faint(1.0f, 0.0f, 0.0f, 0.4f);
    const auto texture = makeTexture(2, 1, {faint, Color::GREEN});
    const Color blended = rgb(0.4f, 0, 0.6f);
    // The half-bright sun halves the normal mode only; emissive and additive ones show the full
    // texture. Transparent types drop the texel with alpha 0.4 altogether, and an opaque one
    // ignores its alpha. Only the emissive translucent case mixes: 0.4 of red over 0.6 of blue.
    // Additive red on blue gives magenta.
    const struct {
        zDrawMode mode;
        zMaterialType type;
        Color left;
        Color right;
    } cases[] = {
        {DM_NORMAL, MT_OPAQUE, rgb(0.5f, 0, 0), rgb(0, 0.5f, 0)},
        {DM_NORMAL, MT_SKIN, rgb(0.5f, 0, 0), rgb(0, 0.5f, 0)},
        {DM_NORMAL, MT_TRANSPARENT, Color::BLUE, rgb(0, 0.5f, 0)},
        {DM_NORMAL, MT_SKIN_TRANSPARENT, Color::BLUE, rgb(0, 0.5f, 0)},
        {DM_NORMAL, MT_TRANSLUCENT, Color::BLUE, Color::BLUE},
        {DM_EMISSIVE, MT_OPAQUE, Color::RED, Color::GREEN},
        {DM_EMISSIVE, MT_SKIN, Color::RED, Color::GREEN},
        {DM_EMISSIVE, MT_TRANSPARENT, Color::BLUE, Color::GREEN},
        {DM_EMISSIVE, MT_SKIN_TRANSPARENT, Color::BLUE, Color::GREEN},
        {DM_EMISSIVE, MT_TRANSLUCENT, blended, Color::GREEN},
        {DM_ADDITIVE, MT_OPAQUE, Color::MAGENTA, Color::CYAN},
        {DM_ADDITIVE, MT_TRANSPARENT, Color::BLUE, Color::CYAN},
    };

    viewport->enableClear(Color::BLUE);
    addSun(Vector3::UNIT_Y, grey(0.5f));
    const auto material = textured(lit(Color::WHITE), texture);
    addQuad(AHEAD, 4.0f, material);
    // One material goes through all the cases, so each change of mode or type must also take
    // effect on a material that has been drawn before.
    for (const auto& [mode, type, left, right] : cases) {
        material->set_mode(mode);
        material->set_type(type);
        draw();
        EXPECT_PIXEL(colorAt({-1.5f, 4, 0}), left) << "mode " << mode << ", type " << type;
        EXPECT_PIXEL(colorAt({1.5f, 4, 0}), right) << "mode " << mode << ", type " << type;
    }
}

TEST_F(SurfaceTest, GreyImageOfOddSizeIsUploadedAsItIsAndTinted) {
    // FreeImage stores the bottom row first and pads rows to 4 bytes, so the 3 texels of the top
    // row start at getPitch(), not at 3. The value 204 is 0.8 of 255, and the tint makes it (0.8,
    // 0.4, 0). The dark probes below and to the left would show a flipped or skewed upload.
    const auto image = makeShared<FreeImageBitmap>(3u, 2u, 8u);
    const_cast<uint8_t*>(image->getBits())[image->getPitch() + 2] = 204; // The top right texel.
    addQuad(AHEAD, 6.0f, textured(unlit(rgb(1, 0.5f, 0)), makeShared<Texture>(String(), image)));
    draw();
    EXPECT_PIXEL(colorAt({2.5f, 4, 2}), rgb(0.8f, 0.4f, 0));
    EXPECT_PIXEL(colorAt({2.5f, 4, -2}), Color::BLACK);
    EXPECT_PIXEL(colorAt({-1, 4, 2}), Color::BLACK);
}

TEST_F(SurfaceTest, ImageOfAnotherPixelFormatIsRefused) {
    addQuad(AHEAD, 6.0f,
            textured(unlit(Color::WHITE), makeShared<Texture>("4", makeShared<FreeImageBitmap>(8u, 8u, 4u))));
    draw();
    // The quad must not show the plain white of its material in place of the refused texture.
    EXPECT_PIXEL(colorAt(AHEAD), Color::BLACK);
    EXPECT_EQ(log.errors(), LogCapture::Lines{"GLTexture: Unsupported pixel format: 4"});
    log.clear();
}

TEST_F(SurfaceTest, BlendedSurfacesAreDrawnFromTheBackAndHiddenByLitOnes) {
    const auto glass = [](Color color) {
        color.a = 0.5f;
        return unlit(color, MT_TRANSLUCENT);
    };
    // The camera looks along -Y, so an order taken from world Y instead of the distance would be
    // wrong. The quads are turned as well, to face it.
    camera->setRotation(Vector3::UNIT_Z, PI);
    for (const auto& [depth, color] : {std::pair{3.0f, Color::GREEN}, {1.0f, Color::RED}, {5.0f, Color::BLUE}})
        addQuad({0, -depth, 0}, 10.0f, glass(color))->setRotation(Vector3::UNIT_Z, PI);
    addModel(Model::createCube(), {1.5f, -2.5f, 0});
    draw();
    // Blue, green and red are laid over each other at one half each: blue 0.5 becomes 0.25 under
    // green and 0.125 under red, and green 0.5 becomes 0.25.
    EXPECT_PIXEL(colorAt({0, -1, 0}), rgb(0.5f, 0.25f, 0.125f));
    // The unlit cube is black and hides the green and blue behind it, but the red glass in front
    // still covers it.
    EXPECT_PIXEL(colorAt({1.5f, -2, 0}), rgb(0.5f, 0, 0));
}

TEST_F(SurfaceTest, AdditiveBodyIsAddedOnceEvenAfterALightVolume) {
    const auto glow = lit(grey(0.25f));
    glow->set_mode(DM_ADDITIVE);
    // The cube must not hide the quad behind it, nor add its own back faces: front and quad give
    // 0.25 each, and a third layer would show as 0.75.
    addModel(Model::createCube(), {0, 3, 0}, 1.0f, glow);
    addQuad({0, 6, 0}, 1.0f, glow);
    draw();
    EXPECT_PIXEL(colorAt(AHEAD), grey(0.5f));

    // The light must not change the sum, as additive surfaces take no light.
    scene->add(new PointLight(10.0f));
    draw();
    EXPECT_PIXEL(colorAt(AHEAD), grey(0.5f));
}

TEST_F(SurfaceTest, BackIsDrawnAndLitOnlyIfDualSided) {
    addSun();
    const auto dualSided = lit(Color::RED);
    dualSided->set_dualSided(true);
    // The half turn shows the camera the back. To be as bright as the front, it has to be lit with
    // its normal turned round.
    addQuad({-2, 4, 0}, 1.0f, dualSided)->setRotation(Vector3::UNIT_Z, PI);
    addQuad({0, 4, 0}, 1.0f, dualSided);
    addQuad({2, 4, 0}, 1.0f, lit(Color::RED))->setRotation(Vector3::UNIT_Z, PI);
    draw();
    EXPECT_PIXEL(colorAt({-2, 4, 0}), Color::RED);
    EXPECT_PIXEL(colorAt({0, 4, 0}), Color::RED);
    EXPECT_PIXEL(colorAt({2, 4, 0}), Color::BLACK);
}

TEST_F(SurfaceTest, SpriteFacesTheCameraAtItsOwnSize) {
    // The camera looks along +X, so a quad that kept its own direction would be seen from the
    // edge.
    camera->setRotation(Vector3::UNIT_Z, -PI / 2);
    const auto sprite = addQuad({4, 0, 1}, 2.0f, unlit(Color::RED));
    sprite->setRotation(Vector3::UNIT_X, 1.0f);
    sprite->get_model()->getSurface(0)->useSpriteHack = true;
    draw();
    // This is close to a corner of the 2 by 2 square. A sprite that kept its turn of 1 radian
    // about X would be rolled on screen and miss it.
    EXPECT_PIXEL(colorAt({4, 0.9f, 1.9f}), Color::RED);
    EXPECT_PIXEL(colorAt({4, 1.1f, 1.9f}), Color::BLACK);
}

TEST_F(SurfaceTest, SurfaceDrawsOnlyItsRangeOfTheMesh) {
    Surface& surface = *addQuad(AHEAD, 4.0f, unlit(Color::RED))->get_model()->getSurface(0);
    // Three indices from the fourth on are the second triangle of the quad, which covers the upper
    // left half.
    surface.firstIndex = 3;
    surface.indexCount = 3;
    draw();
    EXPECT_PIXEL(colorAt({-1, 4, 1}), Color::RED);
    EXPECT_PIXEL(colorAt({1, 4, -1}), Color::BLACK);
}

/// A unit square whose top corners follow a second bone.
SharedPtr<Model> skinnedSquare() {
    const auto model = Model::fromSurface(Surface::createPoster(1.0f, 1.0f));
    model->bindPoses = {{"root", {}}, {"top", {}, 0}};
    Mesh& mesh = *model->getSurface(0)->mesh;
    // Weights and indices need one entry per vertex, in the order of the positions. Only the first
    // of the four slots has any weight, so each corner follows a single bone.
    for (const Vector3& position : mesh.positions) {
        mesh.boneWeights.add({1, 0, 0, 0});
        mesh.boneIndices.append(std::array{position.z > 0 ? 1u : 0u, 0u, 0u, 0u});
    }
    return model;
}

TEST_F(SurfaceTest, EachSkinFollowsItsOwnBonesOrRestsWithoutASkeleton) {
    const auto material = unlit(Color::RED, MT_SKIN);
    // The three share a material but not a pose: moving the top bone by 2 or 1 lifts the upper
    // edge from 0.5 to 2.5 or 1.5. The middle one, whose skeleton is never asked for, must not
    // take over a neighbour's bones.
    addModel(skinnedSquare(), {-2, 4, 0}, 1.0f, material)->get_skeleton()->getBone(1)->translate(0, 0, 2);
    addModel(skinnedSquare(), {0, 4, 0}, 1.0f, material);
    addModel(skinnedSquare(), {2, 4, 0}, 1.0f, material)->get_skeleton()->getBone(1)->translate(0, 0, 1);
    draw();
    for (const auto& [x, top] : {std::pair{-2.0f, 2.5f}, {0.0f, 0.5f}, {2.0f, 1.5f}}) {
        EXPECT_PIXEL(colorAt({x, 4, top - 0.1f}), Color::RED) << x;
        EXPECT_PIXEL(colorAt({x, 4, top + 0.1f}), Color::BLACK) << x;
    }
}

TEST_F(SurfaceTest, OwnShadersGetTheUniformsTheAttributesAndTheCameraBlock) {
    TempDir files;
    files.write("own.vert", R"(#version 420
        layout(location = 0) in vec3 position;
        layout(location = 3) in vec4 color;
        layout(std140, binding = 3) uniform View { mat4 view; mat4 projection; };
        uniform mat4 zModelXform;
        out vec4 vertexColor;
        void main() { vertexColor = color; gl_Position = projection * view * zModelXform * vec4(position, 1); })");
    files.write("own.geom", R"(#version 420
        layout(triangles) in;
        layout(triangle_strip, max_vertices = 3) out;
        in vec4 vertexColor[];
        out float red;
        void main() {
            for (int i = 0; i < 3; ++i) { red = vertexColor[i].r; gl_Position = gl_in[i].gl_Position; EmitVertex(); }
        })");
    // Each channel proves one input: red the vertex color, passed on by the geometry shader, green
    // the material's color, and blue the camera's position. zColorNot must keep its initial 0.5,
    // although its name begins like that of a uniform which is set.
    files.write("own.frag", R"(#version 420
        in float red;
        uniform vec4 zColor;
        uniform vec3 zCameraPos;
        uniform float zColorNot = 0.5;
        out vec4 color;
        void main() { color = vec4(red, zColor.g * zColorNot, zCameraPos.x, 1); })");
    // The last path has a backslash and another case than the file on disk, and must be found all
    // the same.
    const std::string path = files.write("own.zmat", "ZMA\nMode=Emissive\nV=own.vert\nG=own.geom\nF=.\\OWN.frag\n");

    addModel(skinnedSquare(), {0, 4, 0}); // Its palette is in the block first.
    const auto model = Model::fromSurface(Surface::createPoster(1.0f, 1.0f));
    model->getSurface(0)->mesh->colors.resize(4, grey(0.2f));
    // The pool is a temporary, so the material has to work after this statement without the test
    // holding on to the pool.
    addModel(model, {2, 4, 1}, 1.0f, makeShared<ResourcePool>()->getMaterial(path.c_str()));
    camera->setPosition(0.8f, 0, 0);
    draw();
    EXPECT_PIXEL(colorAt({2, 4, 1}), rgb(0.2f, 0.5f, 0.8f));
}

TEST_F(SurfaceTest, ChangingALentDefaultMaterialLeavesItsShadersForOthers) {
    addSun(Vector3::UNIT_Y, grey(0.5f));
    const auto bare = addQuad({-2, 4, 0}, 1.0f);
    Surface& surface = *bare->get_model()->getSurface(0);
    surface.setMaterial(nullptr);
    draw();
    EXPECT_PIXEL(colorAt({-2, 4, 0}), grey(0.5f));

    // The material is not null here, although null was set: the surface has been lent a default
    // one. Making it emissive turns this quad from 0.5 to full white, while the new lit quad must
    // still be halved by the sun.
    surface.material->set_mode(DM_EMISSIVE);
    addQuad({2, 4, 0}, 1.0f, lit(Color::RED));
    draw();
    EXPECT_PIXEL(colorAt({-2, 4, 0}), Color::WHITE);
    EXPECT_PIXEL(colorAt({2, 4, 0}), rgb(0.5f, 0, 0));
}

} // namespace

} // namespace Zorvik::Test

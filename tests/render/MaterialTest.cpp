#include "render/Material.h"

#include "render/Model.h"
#include "render/RenderTexture.h"
#include "render/Textures.h"
#include "support/MathMatchers.h"

namespace Zorvik::Test {
namespace {

TEST(Texture, PaddingGivesTheSameScaleEveryTime) {
    const auto texture = blackTexture(300, 200);
    for (int call = 0; call < 2; ++call) {
        EXPECT_VEC3_NEAR(texture->getTexCoordScale(), {300 / 512.0f, 200 / 256.0f, 1});
        EXPECT_EQ(texture->getBitmap()->getWidth(), 512u);
        EXPECT_EQ(texture->getBitmap()->getHeight(), 256u);
        EXPECT_EQ(texture->getImageWidth(), 300u);
    }
    EXPECT_VEC3_NEAR(blackTexture(256, 64)->getTexCoordScale(), {1, 1, 1});
    EXPECT_VEC3_NEAR(Texture().getTexCoordScale(), {1, 1, 1});
}

TEST(Texture, OneThatIsUploadedWithoutPaddingIsShownWhole) {
    const auto gpuObject = makeShared<GPUObject>();
    const auto texture = blackTexture(300, 200);
    texture->gpuHandle.observe(gpuObject.get());
    EXPECT_VEC3_NEAR(texture->getTexCoordScale(), {1, 1, 1});
    EXPECT_EQ(texture->getBitmap()->getWidth(), 300u);
}

TEST(Texture, OneTooLargeToPadIsShownWholeAsItIs) {
    // Padded to 16384 x 8192, larger than the largest image.
    const auto texture = blackTexture(8193, 4097);
    EXPECT_VEC3_NEAR(texture->getTexCoordScale(), {1, 1, 1});
    EXPECT_EQ(texture->getBitmap()->getWidth(), 8193u);
    EXPECT_EQ(texture->getBitmap()->getHeight(), 4097u);
}

TEST(Material, ASurfaceIsReadyOnceEverythingItDrawsWithIsOnTheGpu) {
    const auto gpuObject = makeShared<GPUObject>();
    const auto surface = Surface::createPoster(1, 1);
    Material& material = *surface->material;
    material.shaderSet = makeShared<ShaderSet>();
    material.addTexture({});
    material.addTexture({{}, makeShared<Texture>()});

    GPUHandle* handles[] = {&surface->mesh->gpuHandle, &material.shaderSet->gpuHandle,
                            &material.textures[1].texture->gpuHandle};
    for (GPUHandle* handle : handles)
        handle->observe(gpuObject.get());
    EXPECT_TRUE(surface->isReady());
    for (GPUHandle* handle : handles) {
        handle->observe(nullptr);
        EXPECT_FALSE(surface->isReady());
        handle->observe(gpuObject.get());
    }

    material.set_mode(material.get_mode());
    EXPECT_FALSE(surface->isReady());
}

TEST(Material, EqualityLooksAtAllButTheSpecularValues) {
    Material original;
    original.addTexture({{}, blackTexture(1, 1, "a.png")});
    original.addTexture({{}, makeShared<Texture>()});
    original.addTexture({});

    const struct {
        bool equal;
        void (*change)(Material&);
    } cases[] = {
        {true, [](Material& m) { m.specularPower = m.specularIntensity = 8; }},
        {true, [](Material& m) { m.textures[0].texture = blackTexture(1, 1, "a.png"); }},
        {false, [](Material& m) { m.textures[0].texture = blackTexture(1, 1, "b.png"); }},
        {false, [](Material& m) { m.textures[0].texture = nullptr; }},
        {false, [](Material& m) { m.textures[0].transform.setScale(2); }},
        {false, [](Material& m) { m.textures[1].texture = makeShared<Texture>(); }},
        {false, [](Material& m) { m.addTexture({}); }},
        {false, [](Material& m) { m.color.a = 0.5f; }},
        {false, [](Material& m) { m.set_type(MT_SKIN); }},
        {false, [](Material& m) { m.set_mode(DM_ADDITIVE); }},
        {false, [](Material& m) { m.set_dualSided(true); }},
        {false, [](Material& m) { m.shaderSet = makeShared<ShaderSet>(); }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(&row - cases);
        Material changed(original);
        row.change(changed);
        EXPECT_EQ(changed == original, row.equal);
        EXPECT_EQ(original == changed, row.equal);
    }
}

TEST(RenderTexture, CopiesOfItsMaterialShowItWithoutKeepingItAlive) {
    auto target = makeShared<RenderTexture>(64u, 32u);
    const auto model = Model::createQuad();
    model->setMaterial(target->get_material());

    const Model copy(*model);
    const Material& material = *copy.getSurface(0)->material;
    ASSERT_NE(material.asRendered(), nullptr);
    EXPECT_NE(&material, target->get_material());
    EXPECT_EQ(material.asRendered()->getRenderTexture(), target.get());
    ASSERT_EQ(material.textures.count(), 1u);
    EXPECT_EQ(material.textures[0].texture.get(), &target->getTexture());

    target.reset();
    EXPECT_EQ(material.asRendered()->getRenderTexture(), nullptr);
    EXPECT_EQ(Material(MT_RENDERED).asRendered(), nullptr);
}

} // namespace
} // namespace Zorvik::Test

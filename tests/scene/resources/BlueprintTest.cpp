/*
 * Checks what the pool keeps of a resource that is added to it: a blueprint from which each
 * request builds a new object. Light state such as colours, index ranges and locator positions is
 * copied, so that no holder sees another's changes, while meshes, textures, shapes and animations
 * are shared. The blueprint doesn't keep those heavy parts alive, so it lasts only while some
 * object outside it does. The tests therefore depend on which model or material is still held at
 * each step.
 */
#include "scene/resources/Blueprint.h"

#include "animation/ModelAnimation.h"
#include "core/shapes/Sphere.h"
#include "scene/Locator.h"
#include "support/MathMatchers.h"
#include "support/PoolFixture.h"

#include <functional>

namespace Zorvik::Test {
namespace {

class BlueprintTest : public PoolFixture {
protected:
    // Each call makes a texture of its own, so the texture's pointer tells which of several
    // materials of this one name the pool has kept.
    static SharedPtr<Material> makeMaterial() {
        auto material = makeShared<Material>(MT_TRANSPARENT);
        material->setName("ship.x:mat_paint");
        material->set_mode(DM_ADDITIVE);
        material->set_dualSided(true);
        material->color = Color(0.25f, 0.5f, 0.75f, 1.0f);
        material->specularPower = 8;
        material->specularIntensity = 2;
        material->shaderSet = makeShared<ShaderSet>();
        Transform shifted;
        shifted.translate(Vector3(1, 2, 0));
        material->addTexture({shifted, makeShared<Texture>()});
        return material;
    }

    /// A painted surface "wing" over part of a mesh, then a bare one, "body".
    static SharedPtr<Model> makeModel() {
        auto model = makeShared<Model>("ship.x");
        for (const char* name : {"wing", "body"}) {
            auto surface = makeShared<Surface>(name, PrimitiveType::Triangles);
            surface->setMesh(Mesh::createQuad(1, 1));
            model->surfaces.add(surface);
        }
        Surface& wing = *model->surfaces[0];
        wing.setMaterial(makeMaterial());
        // The range is deliberately not that of the whole mesh, so a copy that falls back on the
        // full quad is noticed.
        wing.firstIndex = wing.indexCount = 3;
        wing.firstVertex = 1;

        auto locator = makeShared<Locator>();
        locator->set_name("gun");
        locator->boneName = "root";
        locator->setPosition(1, 2, 3);
        model->locators.add(locator);
        model->shapes.add(makeShared<Sphere>());
        model->bindPoses.add({"root", Transform()});
        model->animations["bank"] = makeShared<ModelAnimation>("bank", "ship.x:bank", 1);
        model->visible = false;
        return model;
    }
};

TEST_F(BlueprintTest, EveryRequestGetsItsOwnMaterialAsItWasAdded) {
    const auto source = makeMaterial();
    // Taken before the add, as both the source and the first material built from it are changed
    // below, and neither change may reach the next one built.
    const Material asAdded = *source;
    ASSERT_TRUE(pool->addResource(source.get()));
    source->color = Color::WHITE;
    pool->getMaterial("ship.x:mat_paint")->set_type(MT_SKIN);

    const auto built = pool->getMaterial("ship.x:mat_paint");
    EXPECT_TRUE(*built == asAdded);
    EXPECT_EQ(built->specularPower, 8);
    EXPECT_EQ(built->specularIntensity, 2);
}

TEST_F(BlueprintTest, ModelsShareOnlyTheHeavyData) {
    const auto source = makeModel();
    pool->addResource(source.get());
    const auto other = pool->getModel("ship.x");
    other->setColor(Color::WHITE);
    other->surfaces[0]->indexCount = 0;
    other->locators[0]->setPosition(0, 0, 0);

    const auto built = pool->getModel("ship.x");
    ASSERT_EQ(built->getSurfaceCount(), 2u);
    const Surface& wing = *built->surfaces[0];
    EXPECT_EQ(wing.name, "wing");
    EXPECT_EQ(wing.mesh, source->surfaces[0]->mesh);
    EXPECT_EQ(std::tuple(wing.firstIndex, wing.indexCount, wing.firstVertex, wing.lastVertex), std::tuple(3, 3, 1, 3));
    EXPECT_TRUE(*wing.material == *source->surfaces[0]->material);
    // No material was set on "body", yet its built surface has one, equal to a plain opaque
    // material.
    EXPECT_TRUE(*built->surfaces[1]->material == Material(MT_OPAQUE));

    EXPECT_TRUE(built->shapes == source->shapes);
    EXPECT_EQ(built->animations["bank"], source->animations["bank"]);
    EXPECT_EQ(built->bindPoses[0].name, "root");
    EXPECT_FALSE(built->visible);
    const Locator* gun = built->getLocator("gun");
    ASSERT_TRUE(gun);
    EXPECT_EQ(gun->boneName, "root");
    EXPECT_VEC3_NEAR(gun->get_position(), {1, 2, 3});
}

TEST_F(BlueprintTest, AModelIsGoneWithAnyOfItsParts) {
    const std::function<void(Model&)> losses[] = {
        [](Model& model) { model.surfaces[1]->mesh.reset(); },
        [](Model& model) { model.surfaces[0]->material->clearTextures(); },
        [](Model& model) { model.shapes.clear(); },
        [](Model& model) { model.animations.clear(); },
    };
    // Each round drops one kind of shared part from the only model that still holds it. The name
    // must be free again by the next round, or its add would fail.
    for (const auto& lose : losses) {
        auto model = makeModel();
        ASSERT_TRUE(pool->addResource(model.get()));
        // A built copy keeps the parts alive as well as the original does.
        model = pool->getModel("ship.x");
        // This second copy is a temporary that dies here, so it can't keep the parts alive past
        // the loss.
        ASSERT_TRUE(pool->getModel("ship.x"));

        lose(*model);
        log.clear();
        // With the blueprint gone, the pool turns to loading a file of that name, and no loader
        // takes the extension "x".
        EXPECT_FALSE(pool->getModel("ship.x"));
        EXPECT_TRUE(log.contains("No Resource loader found for file extension: x"));
        EXPECT_FALSE(pool->hasResource("ship.x"));
    }
}

TEST_F(BlueprintTest, ReloadingReplacesABlueprintThatCannotBeBuilt) {
    // The material dies with this statement and takes its texture along, which leaves a blueprint
    // that can't be built.
    pool->addResource(makeMaterial().get());
    const auto reloaded = makeMaterial();
    EXPECT_TRUE(pool->addResource(reloaded.get()));
    // Refused, since `reloaded` still holds the texture of the blueprint in place.
    EXPECT_FALSE(pool->addResource(makeMaterial().get()));
    EXPECT_EQ(pool->getMaterial("ship.x:mat_paint")->textures[0].texture, reloaded->textures[0].texture);
}

} // namespace
} // namespace Zorvik::Test

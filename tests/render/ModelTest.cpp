#include "render/Model.h"

#include "core/shapes/AABox.h"
#include "scene/Locator.h"
#include "support/LogCapture.h"
#include "support/MathMatchers.h"

#include <gmock/gmock.h>

namespace Zorvik::Test {
namespace {

using testing::ElementsAre;

SharedPtr<Model> modelOfCubes(std::initializer_list<const char*> names) {
    auto model = makeShared<Model>("cubes");
    for (const char* name : names) {
        model->surfaces.add(Surface::createCube());
        model->surfaces.last()->name = name;
    }
    return model;
}

TEST(Surface, ExtractsOnlyWhatItDrawsInOrderOfUse) {
    Surface surface;
    EXPECT_TRUE(surface.extractMesh()->positions.isEmpty());
    surface.setMesh(makeShared<Mesh>());
    EXPECT_TRUE(surface.extractMesh()->positions.isEmpty());

    const auto cube = surface.mesh = Mesh::createCube();
    cube->indices = {0, 12, 10, 11, 12, 1};
    surface.firstIndex = 1;
    surface.indexCount = 4;
    surface.firstVertex = 10;
    surface.lastVertex = 13;
    surface.isolateMesh();

    EXPECT_THAT(surface.mesh->indices, ElementsAre(0, 1, 2, 0));
    EXPECT_THAT(surface.mesh->positions, ElementsAre(cube->positions[12], cube->positions[10], cube->positions[11]));
    EXPECT_THAT(surface.mesh->normals, ElementsAre(cube->normals[12], cube->normals[10], cube->normals[11]));
    EXPECT_EQ(surface.mesh->texCoords.count(), 3u);
    EXPECT_TRUE(surface.mesh->colors.isEmpty());
    EXPECT_THAT((std::array{surface.firstIndex, surface.indexCount, surface.firstVertex, surface.lastVertex}),
                ElementsAre(0, 4, 0, 2));
}

TEST(Surface, CombineMergesIntoAMeshOfItsOwn) {
    LogCapture log;
    const auto surface = Surface::createCube();
    const Transform shift({}, {2, 0, 0});
    ASSERT_TRUE(surface->combine(*surface, shift));
    ASSERT_TRUE(surface->combine(*Surface::createSphere(0), {}));

    const Mesh& merged = *surface->mesh;
    const Mesh& cube = *cubeMesh();
    ASSERT_EQ(surface->indexCount, 36u + 36u + 24u);
    EXPECT_EQ(merged.texCoords.count(), merged.positions.count());
    EXPECT_EQ(cube.positions, Mesh::createCube()->positions);
    for (uint32_t i = 0; i < 36; ++i)
        EXPECT_VEC3_NEAR(merged.positions[merged.indices[36 + i]], cube.positions[cube.indices[i]] + Vector3(2, 0, 0));
    EXPECT_TRUE(log.isEmpty());
}

TEST(Surface, CombineRefusesWhatIsDrawnDifferently) {
    for (const auto change : {+[](Surface& s) { s.material->color = Color::RED; }, +[](Surface& s) { s.material = {}; },
                              +[](Surface& s) { s.primitiveType = PrimitiveType::Lines; }}) {
        const auto plain = Surface::createCube();
        const auto other = Surface::createCube();
        change(*other);
        EXPECT_FALSE(plain->combine(*other, {}));
        EXPECT_FALSE(other->combine(*plain, {}));
        EXPECT_EQ(plain->mesh, cubeMesh());
    }
}

TEST(Model, ACopyHasSortedSurfacesWithMaterialsOfTheirOwn) {
    const auto model = modelOfCubes({"b", "a", "C"});
    model->getSurface(0u)->useSpriteHack = true;
    model->getSurface(0u)->material->specularPower = 8;
    model->getSurface(1)->material.reset();
    model->bindPoses.add({"root", {}, zBindPose::NO_PARENT});
    model->shapes.add(makeShared<AABox>());
    model->locators.add(makeShared<Locator>());
    model->visible = false;

    Model copy(*model);
    copy.setColor(Color::RED);

    const Surface& b = *copy.getSurface(2);
    EXPECT_EQ(copy.getSurface(0u)->name, "C");
    EXPECT_FALSE(copy.getSurface(1)->material);
    EXPECT_EQ(b.name, "b");
    EXPECT_EQ(b.mesh, cubeMesh());
    EXPECT_EQ(b.indexCount, 36u);
    EXPECT_FALSE(b.useSpriteHack);
    EXPECT_EQ(b.material->specularPower, 8);
    EXPECT_EQ(b.material->color, Color::RED);
    EXPECT_EQ(model->getSurface(0u)->material->color, Color::WHITE);
    EXPECT_EQ(copy.getName(), "cubes");
    EXPECT_EQ(copy.bindPoses.count(), 1u);
    EXPECT_TRUE(copy.shapes.isEmpty() && copy.locators.isEmpty());
    EXPECT_FALSE(copy.visible);
}

TEST(Model, FindsSurfacesByPartOfTheirNameAndLocatorsByAllOfIt) {
    LogCapture log;
    const auto model = modelOfCubes({"leftarm", "armor"});
    model->locators.add(makeShared<Locator>());
    model->locators[0]->set_name("muzzle");

    EXPECT_EQ(model->getSurface("arm"), model->surfaces[0].get());
    EXPECT_EQ(model->getSurface("mor"), model->surfaces[1].get());
    EXPECT_EQ(model->getSurface("Arm"), nullptr);
    EXPECT_EQ(model->getSurface(2), nullptr);
    EXPECT_EQ(model->getLocator("muzzle"), model->locators[0].get());
    EXPECT_EQ(model->getLocator("muzz"), nullptr);
    EXPECT_EQ(model->getLocator(1), nullptr);
    EXPECT_TRUE(log.isEmpty());
}

TEST(Model, SettingTheModeOrTypeDropsTheShadersOfEverySurface) {
    const auto model = modelOfCubes({"a", "b"});
    Material& last = *model->getSurface(1)->material;

    last.shaderSet = makeShared<ShaderSet>();
    model->setDrawMode(DM_EMISSIVE);
    EXPECT_EQ(last.get_mode(), DM_EMISSIVE);
    EXPECT_FALSE(last.shaderSet);

    last.shaderSet = makeShared<ShaderSet>();
    model->setMaterialType(MT_TRANSPARENT);
    EXPECT_EQ(last.get_type(), MT_TRANSPARENT);
    EXPECT_FALSE(last.shaderSet);
}

} // namespace
} // namespace Zorvik::Test

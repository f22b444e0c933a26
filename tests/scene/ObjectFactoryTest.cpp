/*
 * Checks that the factory builds objects from models, materials and images in a resource pool, and
 * that a failure yields no object and a definite list of log messages. The fixture puts a cube
 * into the pool under a file name, so Load can find a model without a file on disk.
 */
#include "scene/ObjectFactory.h"

#include "render/Model.h"
#include "scene/Object.h"
#include "support/MathMatchers.h"
#include "support/PoolFixture.h"

namespace Zorvik::Test {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

constexpr const char* NO_MODEL =
    "ObjectFactory::Load: No loader found for specified model type, or file could not be opened.";

class ObjectFactoryTest : public PoolFixture {
protected:
    ObjectFactoryTest() {
        crate->setName("Props/Crate.model");
        pool->addResource(crate.get());
    }

    // Members are initialised before the constructor's body runs, so the cube exists by the time
    // it is named and added.
    SharedPtr<Model> crate = Model::createCube();
    SharedPtr<ObjectFactory> factory = makeShared<ObjectFactory>(pool.get());
};

TEST_F(ObjectFactoryTest, EachObjectHasAModelOfItsOwn) {
    // Both spellings reach the pooled crate, whatever the case and slashes. Were its model shared,
    // the emissive material loaded second would show on the plain object as well.
    const auto plain = factory->Load("props\\crate.model");
    const auto glowing = factory->Load("props/crate.model", write("glow.zmat", "ZMA M=emissive"));
    ASSERT_TRUE(plain && glowing);
    EXPECT_EQ(plain->get_model()->surfaces[0]->material->get_mode(), DM_NORMAL);
    EXPECT_EQ(glowing->get_model()->surfaces[0]->material->get_mode(), DM_EMISSIVE);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(ObjectFactoryTest, SaysWhyItHasNoObject) {
    EXPECT_FALSE(factory->Load("Props/Crate"));
    EXPECT_THAT(log.errors(),
                ElementsAre("ObjectFactory::Load: filename has no extension. Unable to determine filetype"));

    log.clear();
    EXPECT_FALSE(factory->Load("Barrel.model", "glow.zmat"));
    // The model is looked for first; when it is missing, the material file is not tried and adds
    // no message.
    EXPECT_THAT(log.errors(), ElementsAre(StartsWith("ResourcePool: No Resource loader"), NO_MODEL));

    log.clear();
    // Here the model is found but the material is not, and that alone is enough to refuse the
    // object.
    EXPECT_FALSE(factory->Load("Props/Crate.model", "glow.zmat"));
    EXPECT_THAT(log.errors(), ElementsAre("ResourcePool: couldn't open file:glow.zmat",
                                          StartsWith("ObjectFactory::Load: No loader found for specified material")));

    log.clear();
    EXPECT_FALSE(factory->createPoster("a.png", MT_OPAQUE, DM_NORMAL));
    EXPECT_THAT(log.errors(), ElementsAre("ResourcePool: couldn't open file:a.png"));
}

TEST_F(ObjectFactoryTest, FilesNeedAPool) {
    factory = makeShared<ObjectFactory>();
    EXPECT_FALSE(factory->Load("Props/Crate.model", "glow.zmat"));
    EXPECT_FALSE(factory->createPoster("a.png", MT_OPAQUE, DM_NORMAL));
    // Only Load reports errors here. The poster's failure is a warning, so the two lists are
    // checked apart.
    EXPECT_THAT(log.errors(), ElementsAre(StartsWith("ObjectFactory::Load: No pool set"), NO_MODEL));
    EXPECT_THAT(log.warnings(), ElementsAre("Could not create button without resource pool!"));
}

TEST_F(ObjectFactoryTest, EveryPosterOfAnImageShowsJustTheImage) {
    write("sign.tga", greyTargaFile(300, 200));
    // Made twice, because the second poster must get the right size from a texture that is already
    // in the pool.
    const SharedPtr<Object> posters[] = {factory->createPoster("sign.tga", MT_TRANSLUCENT, DM_ADDITIVE),
                                         factory->createPoster("sign.tga", MT_TRANSLUCENT, DM_ADDITIVE)};
    for (const auto& poster : posters) {
        const Surface& surface = *poster->get_model()->surfaces[0];
        EXPECT_EQ(surface.material->get_type(), MT_TRANSLUCENT);
        EXPECT_EQ(surface.material->get_mode(), DM_ADDITIVE);
        EXPECT_EQ(surface.material->textures[0].texture, pool->getTexture("sign.tga"));

        const Mesh& mesh = *surface.mesh;
        const uint32_t topRight = mesh.positions.findIf([](const Vector3& p) { return p.x > 0 && p.z > 0; });
        // The poster is centred, so a 300 by 200 image has its corner at (150, 0, 100). The
        // texture measures 512 by 256, and the coordinates stop at 300/512 and 200/256 to leave
        // out the part beyond the image.
        EXPECT_VEC3_NEAR(mesh.positions[topRight], {150, 0, 100});
        EXPECT_VEC2_NEAR(mesh.texCoords[topRight], {300 / 512.0f, 200 / 256.0f});
    }
}

} // namespace
} // namespace Zorvik::Test

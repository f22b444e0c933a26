/*
 * Runs scripts against the pool, the factory and the primitives that AngelScript code sees, and
 * judges them from both sides. Inside a script, check() tests handles and properties. Afterwards
 * the C++ side reads the log, or takes the mesh of the object that the script left in a global
 * handle. Files must be written before the script that loads them runs.
 */
#include "script_api/ResourceAPI.h"

#include "render/Model.h"
#include "scene/Object.h"
#include "support/MathMatchers.h"
#include "support/SampleFiles.h"
#include "support/ScriptFixture.h"

#include <algorithm>

namespace Zorvik::Test {
namespace {

class ResourceAPITest : public ScriptTest {
protected:
    /// The script finds the test's directory in `dir`, and may leave an object for the test in `result`.
    testing::AssertionResult runHere(std::string_view statements) {
        return run(statements, "String dir = \"" + directory.path("/") + "\"; Object@ result;");
    }

    // For a global handle AngelScript returns the address of the handle itself, hence the cast to
    // Object** and the extra dereference. Nothing is checked on the way, so the script must have
    // run and left an object whose model has a surface. The mesh is borrowed from that object.
    [[nodiscard]] const Mesh& resultMesh() const {
        asIScriptModule& module = *engine().GetModule("ZorvModule");
        const auto* result =
            static_cast<Object**>(module.GetAddressOfGlobalVar(module.GetGlobalVarIndexByName("result")));
        return *(*result)->get_model()->surfaces[0]->mesh;
    }
};

TEST_F(ResourceAPITest, AScriptLoadsEveryFormatAndHoldsWhatItKeeps) {
    directory.write("a.png", imageFile("-size 3x3 xc:red PNG"));
    directory.write("a.jpg", imageFile("-size 3x3 xc:red JPEG"));
    // The script never loads this image by name: finding it in the pool afterwards shows that the
    // font brought it in.
    directory.write("page.tga", greyTargaFile(2, 2));
    directory.write("a.fnt", FontFile().bytes());
    directory.write("a.zmat", "ZMA\nD=a.png\nT=translucent");
    directory.write("a.wav", waveFile(1, 8000, 8, "abc"));

    // A.JPG must give the very handle that a.jpg gave. The model holds the material too, so it has
    // to be dropped along with the other handles before a.png can leave the pool.
    EXPECT_TRUE(runHere(R"(
        ResourcePool pool;
        Texture@ texture = pool.getTexture(dir + "a.jpg");
        BitmapFont@ font = pool.getBitmapFont(dir + "a.fnt");
        Material@ material = pool.getMaterial(dir + "a.zmat");
        check(texture is pool.getTexture(dir + "A.JPG"));
        check(font !is null && pool.hasResource(dir + "page.tga"));
        check(material.type == MT_TRANSLUCENT && pool.hasResource(dir + "a.png"));
        check(pool.getSound(dir + "a.wav") !is null);

        Model@ model = Cube();
        model.setMaterial(material);
        @model.getSurface(0).material = material;
        @model = null;
        @texture = null;
        @font = null;
        @material = null;
        check(!pool.hasResource(dir + "a.jpg") && !pool.hasResource(dir + "page.tga") && !pool.hasResource(dir + "a.png"));

        check(pool.getModel(dir + "a.png") is null);
    )"));
    // One line in all means that the successful loads logged nothing, and that asking for an image
    // as a model is reported once.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("a.png: Requested resource is not a Model"));
}

TEST_F(ResourceAPITest, PostersAreTransparentAndUnlitUnlessToldOtherwise) {
    directory.write("a.tga", greyTargaFile(2, 2));
    // The first material is still held while the second poster is made from the same image, so the
    // new settings must not be lost to sharing.
    EXPECT_TRUE(runHere(R"(
        ObjectFactory factory(ResourcePool());
        Material@ material = factory.createPoster(dir + "a.tga").model.getSurface(0).material;
        check(material.type == MT_TRANSPARENT && material.mode == DM_EMISSIVE);
        @material = factory.createPoster(dir + "a.tga", MT_OPAQUE, DM_NORMAL).model.getSurface(0).material;
        check(material.type == MT_OPAQUE && material.mode == DM_NORMAL);
        check(factory.createPoster(null) is null);
    )"));
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(ResourceAPITest, PrimitivesTakeTheirSizesInOrder) {
    // Expected values are the farthest reach along each axis, not full sizes. The capsule reaches
    // 6 / 2 + 2 = 5 upwards and the cylinder 6 / 2 = 3. Radius and height differ, so swapped
    // arguments would show.
    const std::pair<std::string, Vector3> cases[] = {
        {"createCube()", {0.5f, 0.5f, 0.5f}},   {"createSphere()", {1, 1, 1}},
        {"createCone(2.0, 0.5)", {2, 0.5f, 2}}, {"createUnitCone(0.5)", {std::tan(0.5f), 1, std::tan(0.5f)}},
        {"createCapsule(2, 6, 12)", {2, 2, 5}}, {"createCylinder(2, 6, 16)", {2, 2, 3}},
    };
    for (const auto& [call, expected] : cases) {
        // A failed script must stop the test here, because resultMesh() would follow a handle that
        // was never set.
        ASSERT_TRUE(runHere("@result = ObjectFactory()." + call + ";"));
        Vector3 reach;
        for (const Vector3& p : resultMesh().positions)
            reach = {std::max(reach.x, p.x), std::max(reach.y, p.y), std::max(reach.z, p.z)};
        EXPECT_VEC3_NEAR(reach, expected, 0.05f) << call;
    }
}

} // namespace
} // namespace Zorvik::Test

/*
 * Writes small FBX scenes to disk, loads them through Level::Load and checks the objects,
 * locators, cameras and lights that come out. A test fills `file`, calls loadLevel() and then
 * looks things up by node name, so the scene has to be complete before the load. Units and axes
 * decide many of the expected numbers: by default they come through as written, while after
 * setSettings({}) they count as centimetres with Y up, so that (x, y, z) arrives as (x, -z, y) /
 * 100.
 */
#include "FBXFixture.h"
#include "core/shapes/Box.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "scene/Level.h"
#include "scene/Scene.h"
#include "support/SceneFixtures.h"

namespace Zorvik::Test {
namespace {

class FBXLevelTest : public FBXFixture {
protected:
    // Writes `file` out anew at each call, so a test can change it and load again.
    bool loadLevel() { return level->Load(write("a.FBX", file.binary())); }

    // Has to stand before `level`, whose initializer takes scene.get(): members are built in the
    // order of declaration and destroyed in reverse.
    const SharedPtr<Scene> scene = makeShared<Scene>();
    SharedPtr<Level> level = makeShared<Level>(scene.get());
};

TEST_F(FBXLevelTest, ObjectsCarryThePlacementAndMeshesStayInTheirOwnSpace) {
    const auto group = file.node("", "Group", ROOT, {{"Lcl Translation", {0, 0, 5}}});
    const FBXFile::Properties placement = {{"Lcl Rotation", {90, 0, 0}}, {"Lcl Scaling", {2, 2, 2}}};
    const auto normals = FBXFile::element("Normal", "ByVertice", Reals{0, 0, 1}, {0, 0, 0});
    file.mesh("Crate", FBXFile::triangle({normals}), group, placement);
    file.mesh("ZBX_Wall", FBXFile::triangle(), group, placement);
    // Below hangs under a locator and a bone, so the loader has to carry on beneath both to reach
    // it.
    file.mesh("Below", FBXFile::triangle(), file.mesh("ZLOC_Spawn", FBXFile::triangle(), file.bone("Bone", group)));
    ASSERT_TRUE(loadLevel());

    EXPECT_EQ(level->getObjectCount(), 2u);
    const Object& crate = *level->getObject("Crate");
    EXPECT_EQ(crate.get_scene(), scene.get());
    EXPECT_TRANSFORM_NEAR(crate.get_xForm(), Transform({Vector3::UNIT_X, PI / 2}, {0, 0, 5}, {2, 2, 2}));
    EXPECT_EQ(crate.get_model()->getName(), "Crate:Model");
    const Mesh& mesh = *crate.get_model()->surfaces[0]->mesh;
    // The placement is in the object's transform, so this corner must still be at (0, 1, 0); a
    // mesh that held the placement too would be placed twice.
    EXPECT_EQ(mesh.positions[2], Vector3::UNIT_Y);
    EXPECT_EQ(mesh.normals[2], Vector3::UNIT_Z);

    // The level doesn't list an object that collides.
    std::vector<Object*> colliding = objectsIn(*scene);
    std::erase_if(colliding, [](const Object* object) { return !object->get_proxy(); });
    ASSERT_EQ(colliding.size(), 1u);
    const auto& wall = dynamic_cast<Box&>(*colliding[0]->get_model()->shapes[0]);
    // The shape does take in the scaling: corners from 0 to 1 become 0 to 2, which gives centre 1
    // and size 2 along X and Y. The quarter turn and the group's 5 don't show in it.
    EXPECT_TRANSFORM_NEAR(wall.getWorldTransform(), Transform({}, {1, 1, 0}, {2, 2, 0}));

    // The lookup takes the full node name, though the locator's own name has lost the prefix.
    const Locator& spawn = *level->getLocator("ZLOC_Spawn");
    EXPECT_EQ(spawn.get_name(), "Spawn");
    EXPECT_EQ(spawn.get_position(), Vector3(0, 0, 5));
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(FBXLevelTest, TexturesNeedAPool) {
    write("a.tga", greyTargaFile(2, 2));
    file.texture(file.material(file.mesh("Crate", FBXFile::triangle({FBXFile::materialSlots({0})})), "Wood"), "a.tga");
    // Captures by reference, so it reads the new level once `level` is replaced below.
    const auto textureCount = [&] {
        return level->getObject("Crate")->get_model()->surfaces[0]->material->textures.count();
    };
    ASSERT_TRUE(loadLevel());
    EXPECT_EQ(textureCount(), 0u);
    EXPECT_THAT(log.warnings(),
                ElementsAre("Failed to load texture: a.tga Please specify a resource pool to load the texture from."));

    level = makeShared<Level>(scene.get(), pool.get());
    ASSERT_TRUE(loadLevel());
    EXPECT_EQ(textureCount(), 1u);
}

TEST_F(FBXLevelTest, CameraProjectionFollowsTheAspectMode) {
    // The expected width and height for modes 0 to 5, from an AspectWidth of 10 and an
    // AspectHeight of 6. Mode 2 takes both, 1 and 4 keep the height, 3 keeps the width, and 0 and
    // 5 come out square.
    const Vector2 sizes[] = {{2, 2}, {16, 6}, {10, 6}, {10, 16}, {16, 6}, {2, 2}};
    for (int mode = 0; mode < 6; ++mode) {
        file = {};
        file.setSettings({});
        FBXFile::Properties lens = {{"AspectRatioMode", {double(mode)}},
                                    {"AspectWidth", {10}},
                                    {"AspectHeight", {6}},
                                    {"FieldOfView", {50}},
                                    {"NearPlane", {20}},
                                    {"FarPlane", {5000}}};
        file.node("Camera", "Deep", ROOT, {}, lens);
        // Added after Deep is written, so these reach Flat alone. Its clip planes become 0.1 and
        // 1000, where Deep gets 0.2 and 50 from the same 20 and 5000.
        lens.insert(lens.end(), {{"CameraProjectionType", {1}}, {"AutoComputeClipPanes", {1}}});
        file.node("Camera", "Flat", ROOT, {}, lens);
        ASSERT_TRUE(loadLevel());

        const Vector2 half = sizes[mode] * 0.5f;
        const Projection& deep = level->getCamera("Deep")->getProjection();
        EXPECT_VEC4_NEAR(Vector4(deep.fovy, deep.aspect, deep.zNear, deep.zFar),
                         Vector4(50, half.x / half.y, 0.2f, 50));
        const Projection& flat = level->getCamera("Flat")->getProjection();
        EXPECT_EQ(Vector4(flat.left, flat.right, flat.top, flat.bottom), Vector4(-half.x, half.x, half.y, -half.y));
        EXPECT_EQ(Vector2(flat.zNear, flat.zFar), Vector2(0.1f, 1000.0f));
    }
}

TEST_F(FBXLevelTest, CamerasLookAlongXOrAtTheirTargetAtTimeZero) {
    file.setSettings({});
    file.node("Camera", "Free", ROOT, {{"Lcl Translation", {0, 200, 0}}}, {{"InterestPosition", {0, 0, 0}}});
    const auto aimed =
        file.node("Camera", "Aimed", ROOT, {{"Lcl Rotation", {30, 40, 50}}, {"Lcl Translation", {0, 0, 900}}});
    file.connect(file.node("Null", "Target"), aimed, "LookAtProperty");
    file.animate(file.layer(file.stack("Fly", 0, 1)), aimed, "Lcl Translation", 'Z', {{0, 1}, {500, 900}});
    ASSERT_TRUE(loadLevel());

    // Free ignores its InterestPosition and looks along its node's X: the turn by -PI / 2 takes
    // the camera's forward Y there.
    EXPECT_TRANSFORM_NEAR(level->getCamera("Free")->get_xForm(), Transform({Vector3::UNIT_Z, -PI / 2}, {0, 0, 2}));
    // At time 0 the curve gives 500, not the property's 900, so (0, 0, 500) becomes (0, -5, 0).
    // The target at the origin then lies straight along Y, which needs no turn; the node's own
    // rotation doesn't count.
    EXPECT_TRANSFORM_NEAR(level->getCamera("Aimed")->get_xForm(), Transform({}, {0, -5, 0}));
}

TEST_F(FBXLevelTest, Lights) {
    file.setSettings({});
    const auto addLight = [&](const char* name, double type, double shadows) {
        file.node("Light", name, ROOT, {{"Lcl Rotation", {0, 0, 90}}, {"Lcl Translation", {0, 300, 0}}},
                  {{"LightType", {type}},
                   {"Color", {2, 0.5, 0}},
                   {"Intensity", {10}},
                   {"DecayStart", {2500}},
                   {"OuterAngle", {90}},
                   {"CastShadows", {shadows}}});
    };
    addLight("Area", 3, 0);
    addLight("Unknown", 9, 0);
    addLight("Point", 0, 1);
    addLight("Sun", 1, 1);
    addLight("Spot", 2, 1);
    addLight("PlainSpot", 2, 0);
    ASSERT_TRUE(loadLevel());
    EXPECT_THAT(log.warnings(), ElementsAre("FBXLight: Area and/or Volume lights are currently not supported!",
                                            "Failed to load Light in level a.FBX"));

    ASSERT_EQ(level->getLightCount(), 4u);
    // These four are all the lights there are: Area and Unknown give none, yet the load succeeds.
    // Point casts no shadows although its node asks for them.
    for (const auto& [name, type, shadows] : {std::tuple{"Point", LT_POINT, false},
                                              {"Sun", LT_DIRECTIONAL, true},
                                              {"Spot", LT_SPOT, true},
                                              {"PlainSpot", LT_SPOT, false}}) {
        const Light& light = *level->getLight(name);
        EXPECT_EQ(light.get_type(), type);
        EXPECT_EQ(light.castsShadows(), shadows);
        // Red is cut from 2 to 1, and the Intensity of 10 leaves green at 0.5.
        EXPECT_EQ(light.color, Color(1.0f, 0.5f, 0.0f, 1.0f));
        EXPECT_VEC3_NEAR(light.get_position(), Vector3(0, 0, 3));
        // A light shines along its node's -Y, which the quarter turn about Z takes to +X.
        EXPECT_VEC3_NEAR(light.get_direction(), Vector3::UNIT_X);
        EXPECT_VEC3_NEAR(light.get_scale(), Vector3(25, 25, 25));
    }
    EXPECT_FLOAT_EQ(dynamic_cast<SpotLight&>(*level->getLight("Spot")).get_angle(), PI / 2);
}

TEST_F(FBXLevelTest, OnlyABadFileOrCameraEndsTheLoad) {
    EXPECT_FALSE(level->Load("missing.fbx"));
    EXPECT_THAT(log.lines(), ElementsAre("WARNING - Failed to initialize fbxImporter: Unable to open missing.fbx",
                                         "ERROR - Level::Load: Failed to load level missing.fbx"));
    // Otherwise the warning about the missing file would turn up in the list compared at the end.
    log.clear();

    // The order of these nodes matters. The empty shape costs a warning and its node still becomes
    // an object; the camera then ends the load before After is reached, and what was loaded by
    // then stays in the level.
    file.mesh("ZBX_Empty", {});
    file.node("Camera", "Fisheye", ROOT, {}, {{"CameraProjectionType", {2}}});
    file.mesh("After", FBXFile::triangle());
    EXPECT_FALSE(loadLevel());
    EXPECT_TRUE(level->getObject("ZBX_Empty"));
    EXPECT_FALSE(level->getObject("After"));
    EXPECT_THAT(log.warnings(), ElementsAre("The collision shape has no points, at: ZBX_Empty"));
}

} // namespace
} // namespace Zorvik::Test

#include "animation/Animator.h"
#include "scene/Level.h"
#include "scene/resources/ResourcePool.h"
#include "support/FBXFile.h"
#include "support/MD5Files.h"
#include "support/RenderFixture.h"
#include "support/SampleFiles.h"

namespace Zorvik::Test {
namespace {

class ModelDrawingTest : public RenderTest {
protected:
    /// A square of 4 by 4 metres that faces the camera from 5 metres away.
    static FBXFile::Id addWall(FBXFile& file) {
        const FBXFile::Reals texCoords{0, 0, 1, 0, 1, 1, 0, 1};
        return file.mesh(
            "Wall", FBXFile::polygons({-2, 5, -2, 2, 5, -2, 2, 5, 2, -2, 5, 2}, {0, 1, ~2, 0, 2, ~3},
                                      {FBXFile::element("UV", "ByVertice", texCoords), FBXFile::materialSlots({0})}));
    }

    TempDir directory;
    SharedPtr<ResourcePool> pool = makeShared<ResourcePool>();
};

TEST_F(ModelDrawingTest, AnFBXTextureStandsUpright) {
    // Blue and green below, red and white above.
    const String image = directory.write("wall.tga", targaFile(2, 2, {"\xFF\0\0\0\xFF\0\0\0\xFF\xFF\xFF\xFF", 12}));
    FBXFile file;
    file.texture(file.material(addWall(file), "Paint", "Lambert", {{"DiffuseColor", {1, 1, 1}}}), image.c_str());
    addModel(pool->getModel(directory.write("wall.fbx", file.binary())), {});

    draw();
    EXPECT_PIXEL(colorAt({-1.5f, 5.0f, -1.5f}), Color::BLUE);
    EXPECT_PIXEL(colorAt({-1.5f, 5.0f, 1.5f}), Color::RED);
    EXPECT_PIXEL(colorAt({1.5f, 5.0f, 1.5f}), Color::WHITE);
}

TEST_F(ModelDrawingTest, ASkinnedMeshInALevelStandsAtRest) {
    FBXFile file;
    const auto wall = addWall(file);
    file.material(wall, "Paint", "Lambert", {{"DiffuseColor", {1, 0, 0}}});
    file.cluster(file.skin(wall), file.bone("Hinge"), {0, 1, 2, 3}, {1, 1, 1, 1});
    const auto level = makeShared<Level>(scene.get(), pool.get());
    ASSERT_TRUE(level->Load(directory.write("level.fbx", file.binary())));

    // Away from the origin, the camera's matrix would show if it were taken for a bone's.
    camera->setPosition(3, 0, 0);
    draw();
    EXPECT_PIXEL(colorAt({1.5f, 5.0f, 1.5f}), Color::RED);
}

TEST_F(ModelDrawingTest, AnMD5MeshShowsItsFrontAndMovesWithTheSkeleton) {
    MD5Files files;
    files.library = "mtl skin\nzmat red.zmat\n";
    files.animation = R"(MD5Version 10
numFrames 2
numJoints 2
frameRate 1
numAnimatedComponents 1
hierarchy {
"root" -1 0 0
"arm" 0 1 0
}
baseframe {
( 0 0 0 ) ( 0 0 0 )
( 1 0 0 ) ( 0 0 -0.70710678 )
}
frame 0 {
-2
}
frame 1 {
-2
})";
    // It names no shaders, so the renderer's own must stand in. They skin whatever has weights, of any type.
    directory.write("models/red.zmat", "ZMA\nM=emissive\nD=red.tga\n");
    directory.write("models/red.tga", targaFile(1, 1, {"\0\0\xFF", 3}));
    const auto object = addModel(pool->getModel(files.write(directory)), {0, 5, 0});
    object->setRotation(Vector3::UNIT_X, PI / 2);

    // Moving the arm 3 to the left shears the square's top that way.
    const Vector3 topRight(1.6f, 5.0f, 1.7f);
    const Vector3 beyondTopLeft(-1.5f, 5.0f, 1.7f);
    draw();
    EXPECT_PIXEL(colorAt(topRight), Color::RED);
    EXPECT_PIXEL(colorAt(beyondTopLeft), Color::BLACK);

    const auto animator = makeShared<Animator>();
    object->set_animator(animator.get());
    animator->play("anims/walk", true, 1.0f);
    scene->update(16.0f);
    draw();
    EXPECT_PIXEL(colorAt(topRight), Color::BLACK);
    EXPECT_PIXEL(colorAt(beyondTopLeft), Color::RED);
}

} // namespace
} // namespace Zorvik::Test

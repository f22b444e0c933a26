/*
 * Draws a textured MD5 model in its bind pose and then with an animation playing, and tells from
 * the colours at two points whether the skin follows the skeleton.
 */
#include "animation/Animator.h"
#include "scene/resources/ResourcePool.h"
#include "support/MD5Files.h"
#include "support/RenderFixture.h"
#include "support/SampleFiles.h"

namespace Zorvik::Test {
namespace {

using MD5DrawingTest = RenderTest;

TEST_F(MD5DrawingTest, ShowsTheTexturedFrontAndMovesItWithTheSkeleton) {
    MD5Files files;
    files.library = "mtl skin\nzmat red.zmat\n";
    // Only the arm's x is animated: -2 replaces the base frame's 1, a move of 3. The top right
    // corner, at x 2, follows the arm by half and lands at 2 - 1.5 = 0.5, well left of topRight.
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
    TempDir directory;
    // It names no shaders, so the renderer's own must stand in.
    directory.write("models/red.zmat", "ZMA\nT=skin\nM=emissive\nD=red.tga\n");
    // The length is given because the pixel begins with zero bytes, which would end a plain
    // string.
    directory.write("models/red.tga", targaFile(1, 1, {"\0\0\xFF", 3}));
    const auto pool = makeShared<ResourcePool>();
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
    // Both frames hold the same pose, so it doesn't matter where between them this lands.
    scene->update(16.0f);
    draw();
    EXPECT_PIXEL(colorAt(topRight), Color::BLACK);
    EXPECT_PIXEL(colorAt(beyondTopLeft), Color::RED);
}

} // namespace
} // namespace Zorvik::Test

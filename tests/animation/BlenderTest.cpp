/*
 * Mixes weighted transforms into one pose per step and writes it to an entity at a fraction
 * between two steps. Sources are gathered by add(), turned into the new pose by resolve(), and
 * written under a parent by interpolate(), which returns the parts it changed.
 */
#include "animation/Blender.h"

#include "support/MathMatchers.h"
#include "support/Rigs.h"

namespace Zorvik::Test {
namespace {

constexpr auto ROTATION = Observable::UPDATE_ROTATION;
constexpr auto POSITION = Observable::UPDATE_POSITION;
constexpr auto ALL = Observable::UPDATE_ALL;

// Rotation goes half way to 1, then half way from 0.5 to 1.5, which is 1. Positions are added
// without their weights, 2 + 4 = 6.
TEST(BlenderTest, WeighsEachPartInItsOwnWay) {
    Blender blender;
    blender.add({aboutZ(1), {2, 0, 0}, {2, 2, 2}}, 0.5f, ALL);
    blender.add({aboutZ(1.5f), {4, 0, 0}, {6, 6, 6}}, 0.5f, ALL);
    blender.resolve();
    EXPECT_TRANSFORM_NEAR(blender.getCurrent(), {aboutZ(1), {6, 0, 0}, {3, 3, 3}});

    blender.add(at(9, 9, 9), 0, ALL);
    blender.resolve();
    EXPECT_VEC3_NEAR(blender.getCurrent().get_position(), {6, 0, 0}) << "no weight, no change";
}

TEST(BlenderTest, AStepChangesOnlyWhatItDrives) {
    Blender blender;
    blender.add(at(2, 0, 0), 1, POSITION);
    blender.resolve();
    blender.add({aboutZ(1), {}}, 1, ROTATION);
    blender.resolve();
    EXPECT_TRANSFORM_NEAR(blender.getCurrent(), {aboutZ(1), {2, 0, 0}});
}

TEST(BlenderTest, WritesTheDrivenPartsUnderTheParent) {
    Entity owner;
    owner.setRotation(aboutZ(0.3f));
    Blender blender(at(2, 0, 0));
    blender.add(at(6, 0, 0), 1, POSITION);
    blender.resolve();

    const Transform parent(aboutZ(PI / 2), {0, 0, 1});
    // From 2 to 6 a quarter of the way is 3, and the parent turns +X into +Y.
    EXPECT_EQ(blender.interpolate(owner, 0, parent), 0);
    EXPECT_EQ(blender.interpolate(owner, 0.25f, parent), POSITION);
    EXPECT_TRANSFORM_NEAR(owner.get_xForm(), {aboutZ(0.3f), {0, 3, 1}});

    blender.interpolate(owner, 0.75f, parent);
    EXPECT_VEC3_NEAR(owner.get_position(), {0, 5, 1}) << "a second frame within the step";
    // Without new sources, the missing way from 5 to 6 is still written, once.
    blender.resolve();
    blender.interpolate(owner, 0.25f, parent);
    EXPECT_VEC3_NEAR(owner.get_position(), {0, 6, 1}) << "the rest of the way";
    EXPECT_EQ(blender.interpolate(owner, 0.5f, parent), 0);
}

TEST(BlenderTest, ResetDropsTheSourcesButStillWritesTheirParts) {
    Entity owner;
    Blender blender(at(2, 0, 0));
    blender.add(at(6, 0, 0), 1, POSITION);
    blender.reset();
    blender.resolve();
    blender.interpolate(owner, 1, Transform::IDENTITY);
    EXPECT_VEC3_NEAR(owner.get_position(), {2, 0, 0});
}

} // namespace
} // namespace Zorvik::Test

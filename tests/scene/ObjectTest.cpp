/*
 * Checks an object's bounding volume, cloning, locators and the merging of one object's geometry
 * into another. Most tests place a cube and read its bounding sphere, which has to follow the
 * object's transform and model. The merging tests compare triangle corners in world space before
 * and after, so they do not depend on how surfaces and meshes are arranged inside.
 */
#include "scene/Object.h"

#include "core/shapes/Sphere.h"
#include "render/Model.h"
#include "scene/Locator.h"
#include "support/LogCapture.h"
#include "support/MathMatchers.h"
#include "support/SceneFixtures.h"

#include <gmock/gmock.h>

namespace Zorvik::Test {
namespace {

using testing::ElementsAre;

// Half the diagonal of a unit cube: sqrt(3 * 0.5 * 0.5), about 0.866.
const float CUBE_RADIUS = std::sqrt(0.75f);

SharedPtr<Object> cubeAt(const Vector3& position) {
    auto object = makeShared<Object>();
    object->setPosition(position);
    object->set_model(Model::createCube().get());
    return object;
}

const Sphere& sphereOf(const Object& object) {
    // The cast to a reference throws if the shape is not a sphere, so callers also check the kind
    // of shape. The object must have a volume.
    return dynamic_cast<const Sphere&>(*object.getBoundingShape());
}

/// The corners of all of the object's triangles, in the world.
std::vector<Vector3> worldCorners(const Object& object) {
    std::vector<Vector3> corners;
    for (const SharedPtr<Surface>& surface : object.get_model()->surfaces) {
        for (uint32_t i = 0; i < surface->indexCount; ++i) {
            // Surfaces may use different ranges of a mesh, hence the offset by firstIndex. A
            // corner shared by several triangles is listed once for each use, and the object must
            // have a model.
            const Vector3& local = surface->mesh->positions[surface->mesh->indices[surface->firstIndex + i]];
            corners.push_back(object.get_xForm().transformPoint(local));
        }
    }
    return corners;
}

TEST(ObjectTest, BoundingSphereFitsTheModelAndFollowsTheObject) {
    const auto object = cubeAt({5, 0, 0});
    EXPECT_VEC3_NEAR(sphereOf(*object).getCenter(), {5, 0, 0});
    object->setScale(1, 4, 2);
    // A sphere cannot stretch unevenly, so the largest factor of (1, 4, 2) sets the radius.
    EXPECT_FLOAT_EQ(sphereOf(*object).getRadius(), 4 * CUBE_RADIUS);

    object->set_model(nullptr);
    object->editXForm().setPosition(0, 7, 0);
    // The transform was edited in place and the change is announced by hand. The volume must
    // follow although the model is gone.
    object->notifyOthers(nullptr, Observable::UPDATE_POSITION);
    EXPECT_VEC3_NEAR(sphereOf(*object).getCenter(), {0, 7, 0});

    object->set_model(Model::fromSurface(makeShared<Surface>()).get());
    // A model whose only surface is empty has nothing to enclose, so the volume goes as well.
    EXPECT_EQ(object->getBoundingVolume(), nullptr);
}

TEST(ObjectTest, VolumeStandsAtItsOffsetAndRefusesUnknownShapes) {
    const auto object = makeBall({5, 0, 0});
    BoundingVolume& volume = *object->getBoundingVolume();
    volume.setOffset({{}, {0, 0, 1}});

    const LogCapture log;
    volume.setShape(ShapeType::Ray);
    EXPECT_THAT(log.errors(), ElementsAre("No such shape found :("));
    // The refused shape leaves the old sphere in use, still at the object's place plus the offset:
    // (5, 0, 0) + (0, 0, 1).
    EXPECT_VEC3_NEAR(sphereOf(*object).getCenter(), {5, 0, 1});

    for (const ShapeType type : {ShapeType::Box, ShapeType::Pyramid, ShapeType::Frustum}) {
        volume.setShape(type);
        EXPECT_EQ(volume.getShape()->getType(), type);
    }
}

TEST(ObjectTest, CloneIsAPlainObjectWithItsOwnModelAndVolume) {
    const auto source = makeShared<Object>(OT_GUI);
    source->set_model(Model::createCube().get());
    Scene scene;
    scene.add(source.get());

    const SharedPtr<Object> clone = source->clone();
    // Only the clone moves, so a volume shared with the source, or still tied to it, would show in
    // the two centres below.
    clone->translate(3, 0, 0);
    EXPECT_EQ(clone->get_objectType(), OT_DEFAULT);
    EXPECT_EQ(clone->get_scene(), nullptr);
    EXPECT_NE(clone->get_model(), source->get_model());
    EXPECT_EQ(clone->get_model()->getSurfaceCount(), 1u);
    EXPECT_VEC3_NEAR(sphereOf(*clone).getCenter(), {3, 0, 0});
    EXPECT_VEC3_NEAR(sphereOf(*source).getCenter(), {0, 0, 0});
}

TEST(ObjectTest, LocatorsFollowTheObjectAndOutliveIt) {
    const auto locator = makeShared<Locator>();
    locator->set_name("muzzle");
    // The cube has no such bone, and the locator is expected to follow the object itself.
    locator->boneName = "no such bone";
    locator->setPosition(0, 1, 0);
    const auto model = Model::createCube();
    model->locators.add(locator);

    auto object = makeShared<Object>();
    object->set_model(model.get());
    object->translate(5, 0, 0);
    EXPECT_EQ(object->getLocator("muzzle"), locator.get());
    EXPECT_EQ(object->getLocator(0u), locator.get());
    EXPECT_VEC3_NEAR(locator->get_position(), {5, 1, 0});

    const auto copy = makeShared<Locator>(*locator);
    EXPECT_EQ(copy->get_name(), locator->get_name());
    EXPECT_EQ(copy->boneName, locator->boneName);
    EXPECT_EQ(copy->get_owner(), object.get());

    object->set_model(nullptr);
    const LogCapture log;
    EXPECT_EQ(object->getLocator("muzzle"), nullptr);
    EXPECT_EQ(object->getLocator(0u), nullptr);
    // Two lookups fail but just one message is expected.
    EXPECT_THAT(log.errors(),
                ElementsAre("Object.getLocator(): this object has no model, or the model has no locators"));

    object.reset();
    EXPECT_EQ(locator->get_owner(), nullptr);
    // The copy was made outside the model, yet it too must forget the owner when the object dies.
    EXPECT_EQ(copy->get_owner(), nullptr);
}

TEST(ObjectTest, CombineKeepsGeometryWhereItIsAndInsideTheVolume) {
    // Equal materials merge into one surface and different ones stay apart. The last two cases
    // start with both objects on one model, and with a target that has none.
    const struct {
        const char* name;
        void (*prepare)(Object& target, Object& other);
        uint32_t surfaceCount;
    } cases[] = {
        {"equal materials", [](Object&, Object&) {}, 1},
        {"different materials",
         [](Object&, Object& other) {
             other.get_model()->setColor({0.0f, 0.0f, 1.0f, 1.0f});
         },
         2},
        {"one model", [](Object& target, Object& other) { target.set_model(other.get_model()); }, 1},
        {"no model yet", [](Object& target, Object&) { target.set_model(nullptr); }, 1},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const auto target = cubeAt({1, 2, 3});
        const auto other = cubeAt({-20, 0, 4});
        target->rotate(Vector3::UNIT_Z, 1.0f);
        target->setScale(2);
        other->rotate(Vector3::UNIT_X, 0.5f);
        test.prepare(*target, *other);
        // Expected order is the target's old corners, then the other's; the loop below compares
        // index by index.
        std::vector<Vector3> expected = target->get_model() ? worldCorners(*target) : std::vector<Vector3>();
        const std::vector<Vector3> added = worldCorners(*other);
        expected.insert(expected.end(), added.begin(), added.end());

        ASSERT_TRUE(target->combine(other.get()));
        EXPECT_EQ(target->get_model()->getSurfaceCount(), test.surfaceCount);
        // The other object must not change. In the shared model case, writing the merged geometry
        // into that model would move its corners.
        EXPECT_EQ(worldCorners(*other), added);
        const std::vector<Vector3> corners = worldCorners(*target);
        ASSERT_EQ(corners.size(), expected.size());
        for (size_t i = 0; i < corners.size(); ++i) {
            EXPECT_VEC3_NEAR(corners[i], expected[i], 1e-4f);
            // The other cube is about 21 units away and the target's sphere starts with a radius
            // of about 1.73, so the volume must be fitted again after merging.
            EXPECT_LE(corners[i].distance(sphereOf(*target).getCenter()), sphereOf(*target).getRadius() + 1e-4f);
        }
    }
}

TEST(ObjectTest, CombineWithNothingOrItself) {
    const auto object = cubeAt({});
    const size_t cornerCount = worldCorners(*object).size();
    EXPECT_FALSE(object->combine(nullptr));
    // An object without a model counts as success and adds nothing, unlike null.
    EXPECT_TRUE(object->combine(makeShared<Object>().get()));
    EXPECT_EQ(worldCorners(*object).size(), cornerCount);
    EXPECT_TRUE(object->combine(object.get()));
    // Merging with itself reads and extends the same geometry, so each corner must appear exactly
    // twice.
    EXPECT_EQ(worldCorners(*object).size(), 2 * cornerCount);
}

} // namespace
} // namespace Zorvik::Test

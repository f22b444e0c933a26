/*
 * Checks that projections, the rays cast through them and the bounding volumes of cameras agree
 * with each other. Expected points are mostly given in clip space, and one helper maps world
 * points there, so a ray or a volume can be tested against the same numbers. The later tests cover
 * argument order, logged errors, look-up strips and cloning. Cameras here look along +Y with Z up.
 */
#include "render/Camera.h"

#include "core/shapes/Ray.h"
#include "core/shapes/Sphere.h"
#include "render/Model.h"
#include "render/Textures.h"
#include "support/LogCapture.h"
#include "support/MathMatchers.h"

#include <gmock/gmock.h>

namespace Zorvik::Test {
namespace {

using testing::ElementsAre;

const Projection LENS(90, 2, 1, 10);
// The bottom, 3, lies above the top, 1, so this box is upside down: z = 3 maps to -1 and z = 1 to
// 1.
const Projection OFF_CENTER_BOX(2, 6, 3, 1, -1, 9);

// The camera's scale is left out before inverting, because scaling a camera mustn't change what it
// sees. Dividing by w gives the perspective; for a box it changes nothing.
Vector3 toClipSpace(const Projection& projection, const Transform& camera, const Vector3& point) {
    const Transform unscaled(camera.get_quaternion(), camera.get_position());
    const Vector4 clip = (projection * unscaled.inverse()) * Vector4(point, 1);
    return clip.xyz() / clip.w;
}

Transform somewhere() {
    return {Quaternion({1, 2, 3}, 1.1f), {5, -6, 7}, {0.5f, 0.25f, 2}};
}

TEST(Projection, MapsTheCornersOfTheViewToThoseOfClipSpace) {
    EXPECT_VEC3_NEAR(toClipSpace(LENS, {}, {-2, 1, -1}), {-1, -1, -1});
    // At 90 degrees the half height equals the depth, and an aspect of 2 doubles it for the width:
    // at the far depth 10 the corner is at x = 20, z = 10.
    EXPECT_VEC3_NEAR(toClipSpace(LENS, {}, {20, 10, 10}), {1, 1, 1});
    EXPECT_VEC3_NEAR(toClipSpace(OFF_CENTER_BOX, {}, {2, -1, 3}), {-1, -1, -1});
    EXPECT_VEC3_NEAR(toClipSpace(OFF_CENTER_BOX, {}, {6, 9, 1}), {1, 1, 1});
}

TEST(Projection, FieldOfViewChangesOnlyAPerspective) {
    Projection lens(30, 2, 1, 10);
    lens.set_FOV(90);
    EXPECT_EQ(lens.get_FOV(), 90);
    EXPECT_MATRIX_NEAR(lens.matrix, LENS.matrix);

    Projection box = OFF_CENTER_BOX;
    box.set_FOV(90);
    // A box has no field of view, so setting one is ignored and reads back as 0.
    EXPECT_EQ(box.get_FOV(), 0);
    EXPECT_MATRIX_NEAR(box.matrix, OFF_CENTER_BOX.matrix);
}

TEST(Projection, ARayCrossesTheViewUnderItsPixel) {
    for (const Projection& projection : {LENS, OFF_CENTER_BOX}) {
        const Ray ray = projection.getRay(0.5f, -0.25f, somewhere());
        const Vector3 end = ray.getOrigin() + ray.getDirection() * ray.getLength();
        // The ray starts on the near plane and its length ends it on the far plane, hence the
        // depths -1 and 1.
        EXPECT_VEC3_NEAR(toClipSpace(projection, somewhere(), ray.getOrigin()), {0.5f, -0.25f, -1}, 1e-4f);
        EXPECT_VEC3_NEAR(toClipSpace(projection, somewhere(), end), {0.5f, -0.25f, 1}, 1e-4f);
    }

    // At 1e5 neighbouring floats are about 0.008 apart, nearly the near distance of 0.01. A
    // direction taken from the difference of two world positions would be lost in rounding, so it
    // must be found before the camera's position is added.
    const Ray distant = Projection(90, 1, 0.01f, 100).getRay(0.5f, 0, {{}, {1e5f, 1e5f, 0}});
    EXPECT_VEC3_NEAR(distant.getDirection(), Vector3(0.5f, 1, 0).normalized());
    EXPECT_NEAR(distant.getMagnitude(), 0.01f * std::sqrt(1.25f), 1e-6f);
}

TEST(Camera, ItsVolumeIsWhatItSeesHoweverItGotThere) {
    for (const Projection& projection : {LENS, OFF_CENTER_BOX}) {
        const auto movedLast = makeShared<Camera>(projection);
        movedLast->set_xForm(somewhere());
        // This camera starts with another projection and is moved before it gets the right one.
        // Setting a model and then an empty one must not leave the model's bounds in place of the
        // view volume.
        const auto projectedLast = makeShared<Camera>(60.0f, 1.0f, 1.0f, 2.0f);
        projectedLast->set_xForm(somewhere());
        projectedLast->setProjection(projection);
        projectedLast->set_model(Model::createCube().get());
        projectedLast->set_model(makeShared<Model>().get());

        for (const SharedPtr<Object>& camera : {SharedPtr<Object>(movedLast), {projectedLast}, {movedLast->clone()}}) {
            // The depth is a fraction of the ray, 0 at the near plane and 1 at the far one. The
            // tiny sphere stands in for a point, so 0.95 and 1.05 probe both sides of a boundary.
            const auto sees = [&](float ndcX, float ndcY, float depth) {
                const Ray ray = projection.getRay(ndcX, ndcY, somewhere());
                const Vector3 point = ray.getOrigin() + ray.getDirection() * ray.getLength() * depth;
                return camera->getBoundingShape()->intersects(Sphere(point, 0.001f));
            };
            EXPECT_TRUE(sees(0.95f, 0.95f, 0.95f));
            EXPECT_TRUE(sees(-0.95f, -0.95f, 0.05f));
            EXPECT_FALSE(sees(1.05f, 0, 0.5f));
            EXPECT_FALSE(sees(0, -1.05f, 0.5f));
            EXPECT_FALSE(sees(0, 0, 1.05f));
        }
    }
}

TEST(Camera, TakesTopBeforeBottom) {
    // Camera takes left, right, top, bottom, whereas Projection takes the bottom before the top.
    const auto camera = makeShared<Camera>(-1.0f, 1.0f, 4.0f, 2.0f, 0.0f, 10.0f);
    EXPECT_EQ(camera->getProjection().top, 4);
    camera->setOrthogonal(-1, 1, 5, 3, 0, 10);
    EXPECT_EQ(camera->getProjection().bottom, 3);
}

TEST(Camera, BadParametersAreLoggedAndKept) {
    const auto camera = makeShared<Camera>(LENS);
    LogCapture log;
    camera->setPerspective(170, 2, 1, 100);
    // 170 degrees is still accepted silently; 179 and 0.5 below are each logged but stored all the
    // same.
    EXPECT_TRUE(log.isEmpty());

    camera->setPerspective(179, 2, 1, 100);
    camera->setPerspective(0.5f, 1, 1, 100);
    EXPECT_EQ(camera->getProjection().fovy, 0.5f);
    EXPECT_EQ(Projection(60, 1, 5, 5).zFar, 5);
    camera->setOrthogonal(1, 1, 1, -1, 0, 10);
    EXPECT_EQ(camera->getProjection().type, ORTHOGONAL);
    EXPECT_FALSE(std::isfinite(Projection::unproject(1, 0, 0, LENS.matrix).x));
    // The log keeps the order of the calls, so each message belongs to one bad call above, the
    // last one to unproject().
    EXPECT_THAT(log.errors(),
                ElementsAre("Invalid fov specified", "Invalid fov specified",
                            "Invalid parameters to Set Perspective: fovy is 0 or zNear == zFar",
                            "Invalid paramters to Set Ortho: right == left or top == bottom or far == near",
                            "Camera.getRay():  Couldn't construct ray"));
}

TEST(Camera, InstallsALookUpStripWhateverItsChecksSay) {
    const auto camera = makeShared<Camera>(LENS);
    const struct {
        SharedPtr<Texture> strip;
        // A strip must be as high as its width squared: 16 * 16 = 256 passes, 300 doesn't. The
        // empty texture fails the format check alone.
        int formatErrors, dimensionErrors;
    } cases[] = {{blackTexture(16, 256), 0, 0},
                 {blackTexture(16, 16), 1, 1},
                 {blackTexture(16, 300), 0, 1},
                 {makeShared<Texture>(), 1, 0}};
    for (const auto& [strip, formatErrors, dimensionErrors] : cases) {
        LogCapture log;
        camera->setLUTTexture(strip.get());
        // Passing null logs nothing more and leaves the strip in the material, as the last check
        // shows.
        camera->setLUTTexture(nullptr);
        EXPECT_EQ(log.count("Invalid format of LUT texture strip"), formatErrors);
        EXPECT_EQ(log.count("Invalid dimensions of LUT texture strip"), dimensionErrors);
        EXPECT_EQ(strip->kind, TextureKind::LookUpStrip);
        EXPECT_EQ(camera->getLUTMaterial()->textures[0].texture, strip);
    }
}

TEST(Camera, ACloneIsACameraWithoutTheLookUp) {
    const auto camera = makeShared<Camera>(LENS);
    camera->setLUTTexture(blackTexture(2, 4).get());
    camera->disable();

    const SharedPtr<Camera> clone = dynamic_cast<Camera*>(camera->clone());
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->get_objectType(), OT_CAMERA);
    EXPECT_EQ(clone->getProjection().fovy, 90);
    EXPECT_FALSE(clone->isEnabled());
    EXPECT_EQ(clone->getLUTMaterial(), nullptr);
}

} // namespace
} // namespace Zorvik::Test

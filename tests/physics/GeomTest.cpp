/*
 * Checks the collision shapes of a proxy through the physics world: by where a ray or a falling
 * box meets them as well as by what the shapes report. A table holds one row per kind of shape
 * with its expected mass and height, and the parameterised tests take each row through scaling,
 * copying, offsets and zero size. The plain tests after them cover rules of single kinds and of
 * proxies with several shapes. Where a call is meant to complain, the captured log is compared
 * line by line.
 */
#include "physics/MeshGeoms.h"
#include "physics/PrimitiveGeoms.h"
#include "render/Model.h"
#include "support/PhysicsFixture.h"

#include <boost/function.hpp>

namespace Zorvik::Test {
namespace {

using Lines = LogCapture::Lines;

class GeomTest : public PhysicsTest {
protected:
    /// How far from `center` a ray that comes along -`direction` meets a body. NaN for a miss.
    float reach(const Vector3& direction, const Vector3& center = {}) {
        float distance = NAN;
        // The ray runs from 20 units before `center` to 20 behind it, so a surface on the far side
        // gives a negative distance. After a miss EXPECT_NEAR fails, as NaN is near to nothing.
        world->pickClosestObject(center + direction * 20.0f, center - direction * 20.0f,
                                 [&](Scene*, Object* object, const Vector3& point, const Vector3&) {
                                     if (object)
                                         distance = (point - center).dot(direction);
                                 });
        return distance;
    }

    SharedPtr<Object> addEmpty(zProxyType type = PT_STATIC) { return addObject(new Proxy(type)); }
};

struct Kind {
    const char* name;
    GeomType type;
    void (*add)(Proxy&, const Transform&);
    float mass;
    float top; ///< How far the shape reaches along +Z, above `middle`.
    Vector3 middle{};
    float margin = 0.0f; ///< What Bullet adds to that, at any scale.
};

// Masses are volume times density: the box has 1 * 2 * 3 * 2 = 12, the capsule PI * 0.25 + PI / 6
// = 1.309. The cone is measured 1.5 from its tip, where its radius is 1 * 1.5 / 2 = 0.75. A
// triangle mesh has no mass.
const Kind KINDS[] = {
    {"Box", GT_BOX, [](Proxy& p, const Transform& at) { p.addBox(1, 2, 3, 2, at); }, 12.0f, 1.5f},
    {"Sphere", GT_SPHERE, [](Proxy& p, const Transform& at) { p.addSphere(1, 1, at); }, 4.1887903f, 1.0f},
    {"Capsule", GT_CAPSULE, [](Proxy& p, const Transform& at) { p.addCapsule(0.5f, 1, 1, at); }, 1.3089969f, 1.0f},
    {"Cylinder", GT_CYLINDER, [](Proxy& p, const Transform& at) { p.addCylinder(1, 3, 1, at); }, 3.0f * PI, 1.5f},
    {"Cone",
     GT_CONE,
     [](Proxy& p, const Transform& at) { p.addCone(1, 2, 3, at); },
     2.0f * PI,
     0.75f,
     {0, 1.5f, 0},
     0.045f},
    {"Hull",
     GT_CONVEXHULL,
     [](Proxy& p, const Transform& at) { p.addConvexHull(cubeMesh().get(), at); },
     1.0f,
     0.5f,
     {},
     0.1f},
    {"TriangleMesh", GT_TRIANGLEMESH, [](Proxy& p, const Transform& at) { p.addTriangleMesh(cubeMesh().get(), at); },
     0.0f, 0.5f},
};

class GeomKindTest : public GeomTest, public testing::WithParamInterface<Kind> {
protected:
    /// Holds the top of the shape against a ray, and against a box that is dropped on it.
    void expectTop(const Vector3& origin, float scale) {
        const Kind& kind = GetParam();
        const Vector3 middle = origin + kind.middle * scale;
        const float top = kind.top * scale + kind.margin;
        // The margin is not scaled, but the error allowed for it is: the hull at scale 3 gets 0.01
        // + 0.1 * 3 * 0.5 = 0.16.
        const float tolerance = 0.01f + kind.margin * scale * 0.5f;
        EXPECT_NEAR(reach(Vector3::UNIT_Z, middle), top, tolerance);

        const auto box = addBox(PT_DYNAMIC, middle + Vector3(0, 0, top + 0.3f), {0.05f, 0.05f, 0.4f});
        // With its own gravity the box falls even in a world that has none. The two factors let it
        // move along Z only and keep it upright, or it would slide off a sphere or a cone.
        box->get_proxy()->set_gravity(GRAVITY);
        box->get_proxy()->set_linearFactor(Vector3::UNIT_Z);
        box->get_proxy()->set_angularFactor({});
        simulate(1.0f);
        EXPECT_NEAR(box->get_position().z - 0.2f - middle.z, top, tolerance + 0.02f);
        // Left in place, it would block the ray of the next call.
        scene->remove(box.get());
    }
};

TEST_P(GeomKindTest, CollidesAtItsSizeAlsoScaledAndCopied) {
    const auto object = addEmpty();
    GetParam().add(*object->get_proxy(), Transform::IDENTITY);
    EXPECT_EQ(object->get_proxy()->getGeoms()[0]->typeFromShape(), GetParam().type);
    EXPECT_NEAR(object->get_proxy()->get_mass(), GetParam().mass, 1e-5f);
    expectTop({}, 1.0f);

    // Passing through 0 catches a shape that multiplies its current size by the ratio of new to
    // old scale, because it could not grow back from 0.
    for (const float scale : {2.0f, 0.0f, 3.0f})
        object->setScale(scale);
    const SharedPtr<Object> clone = object->clone();
    clone->setPosition(30, 0, 0);
    scene->add(clone.get());
    expectTop({}, 3.0f);
    expectTop({30, 0, 0}, 3.0f);

    object->setScale(1.0f);
    expectTop({}, 1.0f);
    // The clone must still collide after the original has lost its proxy, so it cannot depend on
    // the original's shape.
    object->set_proxy(nullptr);
    expectTop({30, 0, 0}, 3.0f);
}

TEST_P(GeomKindTest, OffsetPlacesAndScalesItAlsoInACopy) {
    Proxy source(PT_STATIC);
    GetParam().add(source, {{}, {4, 0, 1}, {2, 2, 2}});
    const auto object = addObject(new Proxy(source));
    EXPECT_EQ(object->get_proxy()->get_mass(), source.get_mass());
    expectTop({4, 0, 1}, 2.0f);

    // The object's scale acts on the offset as well: position (4, 0, 1) becomes (8, 0, 2) and the
    // size factor 2 * 2 = 4.
    object->setScale(2.0f);
    expectTop({8, 0, 2}, 4.0f);
}

TEST_P(GeomKindTest, ZeroSizePutsNoNaNIntoTheWorld) {
    addFloor();
    const auto object = addObject(new Proxy(GetParam().type == GT_TRIANGLEMESH ? PT_STATIC : PT_DYNAMIC), {0, 0, 0.2f});
    GetParam().add(*object->get_proxy(), {{}, {}, {}});
    const auto box = addBox(PT_DYNAMIC, {0, 0, 1});
    simulate(1.0f);
    EXPECT_TRUE(std::isfinite(object->get_position().length() + box->get_position().length()));
}

INSTANTIATE_TEST_SUITE_P(Each, GeomKindTest, testing::ValuesIn(KINDS),
                         [](const auto& test) { return test.param.name; });

TEST_F(GeomTest, PlaneHoldsBodiesUpAndWantsAStaticProxy) {
    Proxy source(PT_STATIC);
    source.addPlane({}, 2.0f);
    const auto ground = addObject(new Proxy(source));
    world->set_gravity(GRAVITY);
    // Far from the origin, at x = 100, the plane must still hold. The box comes to rest half its
    // size above it, at 2 + 0.5.
    const auto box = addBox(PT_DYNAMIC, {100, 0, 3});
    simulate(1.5f);
    EXPECT_NEAR(box->get_position().z, 2.5f, 0.02f);

    // The type change comes first, since the next two calls complain only about a proxy that is
    // not static. Each of the three logs an error and is still carried out, which leaves three
    // geometries with the copied plane.
    ground->get_proxy()->set_type(PT_KINEMATIC);
    ground->get_proxy()->addPlane(Vector3::UNIT_X, 0.0f);
    ground->get_proxy()->addTriangleMesh(cubeMesh().get());
    EXPECT_EQ(takeLog(), (Lines{"ERROR - This proxy can only be static, are you using static only geometries?",
                                "ERROR - Plane proxies can only be static.",
                                "ERROR - Triangle mesh proxies can only be static."}));
    EXPECT_EQ(ground->get_proxy()->get_type(), PT_KINEMATIC);
    EXPECT_EQ(ground->get_proxy()->getGeoms().count(), 3u);
}

TEST_F(GeomTest, RadiusAndLengthFollowTheOffsetsScaleAlongTheProxysAxes) {
    const CapsuleGeom stretched(1, 1, 1, {{Vector3::UNIT_Z, PI / 2.0f}, {}, {2, 1, 1}});
    EXPECT_NEAR(stretched.getRadius(), 1.0f, 1e-5f);
    EXPECT_NEAR(stretched.getLength(), 2.0f, 1e-5f);

    const CapsuleGeom tilted(1, 3, 1, {{Vector3::UNIT_Z, PI / 4.0f}, {}});
    EXPECT_NEAR(tilted.getRadius(), 1.0f, 1e-5f);
    EXPECT_NEAR(tilted.getLength(), 3.0f, 1e-5f);
}

TEST_F(GeomTest, CompoundHoldsEveryShapeAndWarnsOfANonUniformScale) {
    const auto object = addBox(PT_STATIC);
    object->setScale(1, 1, 2);
    for (const float x : {3.0f, 6.0f})
        object->get_proxy()->addSphere(0.25f, 1.0f, {{}, {x, 0, 0}});
    EXPECT_NEAR(reach(Vector3::UNIT_Z), 1.0f, 0.01f);
    EXPECT_NEAR(reach(Vector3::UNIT_Z, {6, 0, 0}), 0.25f, 0.01f);
    EXPECT_EQ(takeLog(), Lines{});

    object->setScale(2, 1, 2);
    // The ray meets the outer sphere first: its centre is at 6 * 2 = 12 and its radius is 0.25 * 2
    // = 0.5.
    EXPECT_NEAR(reach(Vector3::UNIT_X), 12.5f, 0.01f);
    EXPECT_EQ(takeLog(), Lines{"WARNING - Proxy cannot be scaled non-uniformly."});
}

TEST_F(GeomTest, NewOffsetTakesEffectOnABodyThatIsInContact) {
    addFloor();
    const auto box = addBox(PT_DYNAMIC, {0, 0, 0.5f});
    step(10);
    box->get_proxy()->set_offset({{}, {0, 0, 1}});
    simulate(1.5f);
    // The shape sits 1 above the body and rests with its centre at 0.5, so the body ends at 0.5 -
    // 1.
    EXPECT_NEAR(box->get_proxy()->getBodyPosition().z, -0.5f, 0.02f);
}

TEST_F(GeomTest, CenterOfMassShiftsTheGeometryThatIsAddedAfterIt) {
    const auto object = addEmpty();
    // Has to precede addBox. The geometry goes the opposite way, up by 2, so its top is at 2 +
    // 0.5.
    object->get_proxy()->set_centerOfMassOffset({0, 0, -2});
    object->get_proxy()->addBox(1, 1, 1);
    EXPECT_NEAR(reach(Vector3::UNIT_Z), 2.5f, 0.01f);
    EXPECT_VEC3_NEAR(object->get_proxy()->getWorldTransform().get_position(), Vector3(0, 0, -2));
}

TEST_F(GeomTest, HullCollidesWithNothingUntilItHasPoints) {
    addFloor();
    const auto object = addObject(new Proxy(PT_DYNAMIC), {0, 0, 0.1f});
    ConvexHullGeom& hull = *object->get_proxy()->addConvexHull();
    simulate(1.0f);
    EXPECT_LT(object->get_position().z, -4.0f);

    for (uint32_t i = 0; i < 8; ++i)
        hull.addVertex(cubeMesh()->positions[i], i == 7);
    object->set_xForm({{}, {0, 0, 1.2f}, {2, 2, 2}});
    object->set_linVel({});
    simulate(1.0f);
    // Half the cube is 1 at scale 2, and 0.04 is Bullet's default collision margin.
    EXPECT_NEAR(object->get_position().z, 1.04f, 0.02f);
    EXPECT_VEC3_NEAR(hull.getVertex(3), cubeMesh()->positions[3] * 2.0f);
    EXPECT_VEC3_NEAR(hull.getEdge(7)[1], cubeMesh()->positions[0]);

    EXPECT_TRUE(hull.getVertex(8).isZero());
    EXPECT_EQ(takeLog(), Lines{"ERROR - Array index out of range!"});
}

TEST_F(GeomTest, MissingSourcesAreReportedAndLeaveAnEmptyGeometry) {
    const Surface bare;
    const Model empty;
    Model broken;
    broken.surfaces.add(makeShared<Surface>());
    const std::pair<MeshSource, std::string> cases[] = {
        {static_cast<Mesh*>(nullptr), "No mesh specified!"},
        {static_cast<Surface*>(nullptr), "No surface specified!"},
        {static_cast<Model*>(nullptr), "No model specified!"},
        {&bare, "Surface is missing a mesh!"},
        {&empty, "A model has no surfaces!"},
        {&broken, "A surface of the model is missing a mesh!"},
    };
    const auto object = addEmpty();
    for (const auto& [source, error] : cases) {
        object->get_proxy()->addConvexHull(source);
        object->get_proxy()->addTriangleMesh(source);
        EXPECT_EQ(takeLog(), (Lines{"ERROR - Can't create convex hull geometry! " + error,
                                    "ERROR - Can't create triangle mesh geometry! " + error}));
    }
    // A failed source still adds a geometry, one per call. These must survive scaling, cloning and
    // a step, and not touch a box at the same place.
    EXPECT_EQ(object->get_proxy()->getGeoms().count(), 2 * std::size(cases));

    object->setScale(2.0f);
    scene->add(object->clone());
    const auto box = addBox(PT_DYNAMIC);
    step();
    EXPECT_FALSE(box->get_proxy()->isColliding());
}

TEST_F(GeomTest, TriangleMeshTakesEverySurfaceAndSkipsBadTriangles) {
    const auto mesh = makeShared<Mesh>();
    mesh->positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // The first triangle uses index 3 of a mesh with three positions and is dropped with an error.
    // The seventh index belongs to no full triangle and is dropped silently, so only (2, 1, 0) is
    // left.
    mesh->indices = {0, 1, 3, 2, 1, 0, 1};
    Model model;
    model.surfaces = {Surface::createCube(), Surface::createCube(), makeShared<Surface>()};
    model.surfaces.last()->setMesh(mesh);

    const TriangleMeshGeom geom(&model, {{}, {}, {1, 5, 1}});
    EXPECT_EQ(takeLog(), Lines{"ERROR - Array index out of range!"});
    ASSERT_EQ(geom.getTriangleCount(), 12u + 12u + 1u);
    // Triangles 0 to 23 come from the two cubes. Number 24 begins with position 2, (0, 1, 0),
    // which the offset stretches to (0, 5, 0).
    EXPECT_VEC3_NEAR(geom.getTriangle(24)[0], Vector3(0, 5, 0));
    EXPECT_VEC3_NEAR(geom.getTriangle(24)[1], Vector3(1, 0, 0));
}

} // namespace
} // namespace Zorvik::Test

/*
 * Checks that debug lines show the real thing: collision shapes as Bullet holds them, bones in
 * world space, and the edges of volumes. Objects and volumes are added to a frame, and the line
 * mesh of one kind is then read back. Shapes are compared by how far they reach along a direction,
 * which needs no knowledge of how the lines are laid out. Starting a new frame discards the
 * earlier lines, so a test that reuses a kind of mesh must do that first.
 */
#include "render/DebugInfo.h"

#include "core/shapes/Box.h"
#include "core/shapes/Pyramid.h"
#include "core/shapes/Sphere.h"
#include "physics/BulletMath.h"
#include "physics/Proxy.h"
#include "physics/Ragdoll.h"
#include "render/Model.h"
#include "support/MathMatchers.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace Zorvik::Test {

namespace {

class DebugInfoTest : public testing::Test {
protected:
    DebugInfoTest() {
        // All kinds are switched on, so that no check passes or fails because its lines were
        // disabled.
        info->proxies = info->skeletons = info->boundingvolumes = info->collectVolumes = true;
        info->beginFrame();
    }

    SharedPtr<DebugInfo> info = makeShared<DebugInfo>();
    SharedPtr<Object> object = makeShared<Object>();
};

/// How far the ends of the lines reach in a direction.
float reachOf(const Mesh& lines, const Vector3& direction) {
    // Without any lines this value comes back, so an empty mesh fails the comparison. Going
    // through the indices leaves out positions that no line uses.
    float reach = -MAX_ZFLOAT;
    for (const uint32_t index : lines.indices)
        reach = std::max(reach, lines.positions[index].dot(direction));
    return reach;
}

/// The same for what collides, as Bullet has it in the first child of the body's compound shape.
float reachOf(const Proxy& proxy, const Vector3& direction) {
    const auto& compound = static_cast<const btCompoundShape&>(*proxy.getBody()->getCollisionShape());
    const btTransform frame = proxy.getBody()->getWorldTransform() * compound.getChildTransform(0);
    const auto& shape = static_cast<const btConvexShape&>(*compound.getChildShape(0));
    // A vector times the basis is multiplied by its transpose, which turns the world direction
    // into the shape's own frame. The support vertex found there is the farthest point, and the
    // frame brings it back to the world.
    return fromBullet(frame * shape.localGetSupportingVertex(toBullet(direction) * frame.getBasis())).dot(direction);
}

TEST_F(DebugInfoTest, WireframesLieOnWhatCollides) {
    // Static, because the lambdas below must convert to plain function pointers and so can't
    // capture it.
    static const Transform AT(Quaternion(Vector3::UNIT_X, 0.6f), {1, 2, 3});
    const struct {
        const char* name;
        void (*add)(Proxy&);
        Vector3 scale;
    } cases[] = {
        {"box", [](Proxy& p) { p.addBox(2, 4, 6, 1, AT); }, {2, 3, 1}},
        {"sphere", [](Proxy& p) { p.addSphere(1, 1, AT); }, {2, 2, 2}},
        {"capsule", [](Proxy& p) { p.addCapsule(0.5f, 2, 1, AT); }, {2, 2, 2}},
        {"cylinder", [](Proxy& p) { p.addCylinder(1, 3, 1, AT); }, {2, 2, 3}},
        {"cone", [](Proxy& p) { p.addCone(1, 3, 1, AT); }, {2, 2, 2}},
        {"hull", [](Proxy& p) { p.addConvexHull(cubeMesh().get(), AT); }, {2, 3, 4}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const auto proxy = makeShared<Proxy>(PT_STATIC);
        object = makeShared<Object>();
        object->set_proxy(proxy.get());
        test.add(*proxy);
        // The transform is set after the shape was added, so the scale has to reach an existing
        // body as well as the lines. Turning the object and the shape about different axes exposes
        // a wrong order of rotation and scale.
        object->set_xForm({Quaternion(Vector3::UNIT_Z, 1.0f), {10, 20, 30}, test.scale});

        info->beginFrame();
        info->addObject(*object);
        const Mesh& lines = *info->getMesh(DebugInfo::PROXIES);
        // The tolerance is for Bullet's margin and for the facets.
        for (const Vector3& axis : {Vector3::UNIT_X, Vector3::UNIT_Y, Vector3::UNIT_Z})
            for (const Vector3& direction : {axis, -axis})
                EXPECT_NEAR(reachOf(lines, direction), reachOf(*proxy, direction), 0.08f);
    }
}

TEST_F(DebugInfoTest, BonesJoinTheirParentsInTheWorld) {
    const auto model = makeShared<Model>();
    // The number is the index of the parent. Poses are relative to the model, not to the parent:
    // the hand ends up at z = 3, not at 1 + 3 = 4.
    model->bindPoses = {{"root", {}}, {"arm", {{}, {0, 0, 1}}, 0}, {"hand", {{}, {0, 0, 3}}, 1}};
    object->set_model(model.get());
    object->set_xForm({Quaternion(Vector3::UNIT_Z, PI / 2), {5, 0, 0}});
    info->skeletonOffset = {0, -2, 0};
    info->addObject(*object);

    // Each pair is one line. The offset is applied in the world, unturned, so the root is at {5,
    // -2, 0}. The hand has no child and gets a line of length 1 along its own X axis, which the
    // quarter turn points to +Y.
    const Vector3 ends[] = {{5, -2, 0}, {5, -2, 1}, {5, -2, 1}, {5, -2, 3}, {5, -2, 3}, {5, -1, 3}};
    for (const auto& [kind, count] : {std::pair{DebugInfo::BONES, 6u}, {DebugInfo::JOINTS, 4u}}) {
        const Mesh& mesh = *info->getMesh(kind);
        // This must stop the test, since the loop reads as many indices as are expected.
        ASSERT_EQ(mesh.indices.count(), count);
        for (uint32_t i = 0; i < count; ++i)
            EXPECT_VEC3_NEAR(mesh.positions[mesh.indices[i]], ends[i], 1e-5f);
    }
}

TEST_F(DebugInfoTest, RagdollShowsTheBodiesOfItsBones) {
    const auto model = makeShared<Model>();
    model->bindPoses = {{"root", {}}, {"head", {{}, {0, 0, 5}}, 0}};
    object->set_model(model.get());
    object->set_ragdoll(new Ragdoll);
    // A bone without a body must be skipped without harm and add no lines.
    object->get_ragdoll()->addBone("bodiless", "root");
    const SharedPtr<RagBone> head = object->get_ragdoll()->addBone("head", "head");
    head->set_proxy(new Proxy(PT_DYNAMIC));
    head->get_proxy()->addSphere(1);

    info->addObject(*object);
    // The head's sphere of radius 1 around z = 5 spans 4 to 6. The reach of -4 downwards also
    // shows that nothing was drawn at the root.
    EXPECT_NEAR(reachOf(*info->getMesh(DebugInfo::PROXIES), Vector3::UNIT_Z), 6, 1e-4f);
    EXPECT_NEAR(reachOf(*info->getMesh(DebugInfo::PROXIES), -Vector3::UNIT_Z), -4, 1e-4f);
}

TEST_F(DebugInfoTest, VolumesAreOutlinedByTheirEdges) {
    // Indices come in pairs, one per line. Lengths are rounded and sorted, so neither the order
    // nor the direction of the edges matters, but a missing or doubled edge does.
    const auto edgeLengths = [&](DebugInfo::Kind kind) {
        const Mesh& mesh = *info->getMesh(kind);
        std::multiset<long> lengths;
        for (uint32_t i = 0; i < mesh.indices.count(); i += 2)
            lengths.insert(
                std::lround((mesh.positions[mesh.indices[i]] - mesh.positions[mesh.indices[i + 1]]).length()));
        return lengths;
    };
    const std::multiset<long> boxEdges{2, 2, 2, 2, 4, 4, 4, 4, 6, 6, 6, 6};

    object->set_proxy(new Proxy(PT_STATIC));
    object->get_proxy()->addBox(2, 4, 6);
    info->addObject(*object);
    EXPECT_EQ(edgeLengths(DebugInfo::PROXIES), boxEdges);

    info->addVolume(Box(2, 4, 6));
    // A sphere has no edges to outline, so the result is still that of the box alone.
    info->addVolume(Sphere());
    EXPECT_EQ(edgeLengths(DebugInfo::COLLECT_VOLUMES), boxEdges);

    Pyramid pyramid;
    pyramid.update({{}, {}, {10, 10, 10}});
    info->beginFrame();
    info->addVolume(pyramid);
    // The base has four sides of 20, and each slanted edge measures sqrt(10 * 10 + 10 * 10 + 10 *
    // 10) = 17.3, rounded to 17.
    EXPECT_EQ(edgeLengths(DebugInfo::COLLECT_VOLUMES), (std::multiset<long>{17, 17, 17, 17, 20, 20, 20, 20}));
}

} // namespace

} // namespace Zorvik::Test

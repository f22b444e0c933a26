/*
 * Builds a proxy's collision shape from its geoms and keeps the Bullet body pointed at it. The add
 * methods wrap a primitive or mesh in a geom and hand it to installGeom, all but the plane by way
 * of attachGeom, which places it first. A lone solid geom with an identity placement serves as the
 * shape directly; otherwise the solid geoms share a compound. The shape is swapped between
 * leaveWorld and registerWithWorld.
 */
#include "physics/Proxy.h"

#include "core/Log.h"
#include "core/shapes/Box.h"
#include "core/shapes/Convex.h"
#include "core/shapes/Sphere.h"
#include "physics/MeshGeoms.h"
#include "physics/PrimitiveGeoms.h"
#include "physics/joints/Joint.h"
#include "render/Mesh.h"
#include "scene/Entity.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace Zorvik {

namespace {

bool hasZeroComponent(const Vector3& v) {
    return nearlyEqual(v.x, 0.0f) || nearlyEqual(v.y, 0.0f) || nearlyEqual(v.z, 0.0f);
}

void addShape(Proxy& proxy, const Shape& shape) {
    if (shape.getType() == ShapeType::Box) {
        proxy.addBox(1.0f, 1.0f, 1.0f, 1.0f, static_cast<const Box&>(shape).getWorldTransform());
    } else if (shape.getType() == ShapeType::Convex) {
        const auto& convex = static_cast<const Convex&>(shape);
        Mesh mesh;
        mesh.positions = convex.getLocalVertices();
        mesh.indices = convex.getIndices();
        proxy.addConvexHull(&mesh, convex.getTransform());
    } else if (shape.getType() == ShapeType::Sphere) {
        const auto& sphere = static_cast<const Sphere&>(shape);
        // The geom is a unit sphere and the radius travels as scale: radius 3 gives a scale of (3,
        // 3, 3) on a sphere of radius 1.
        proxy.addSphere(1.0f, 1.0f, {{}, sphere.getCenter(), Vector3::ONE * sphere.getRadius()});
    } else {
        logError("Unsupported geometry type!");
    }
}

} // namespace

void Proxy::addSphere(float radius, float density, const Transform& at) {
    attachGeom(new SphereGeom(radius, density, prepareForGeom(at)));
}

void Proxy::addBox(float x, float y, float z, float density, const Transform& at) {
    attachGeom(new BoxGeom(x, y, z, density, prepareForGeom(at)));
}

void Proxy::addCylinder(float radius, float length, float density, const Transform& at) {
    attachGeom(new CylinderGeom(radius, length, density, prepareForGeom(at)));
}

void Proxy::addCapsule(float radius, float length, float density, const Transform& at) {
    attachGeom(new CapsuleGeom(radius, length, density, prepareForGeom(at)));
}

void Proxy::addCone(float radius, float length, float density, const Transform& at) {
    attachGeom(new ConeGeom(radius, length, density, prepareForGeom(at)));
}

ConvexHullGeom* Proxy::addConvexHull(const Transform& at) {
    const auto hull = makeShared<ConvexHullGeom>(prepareForGeom(at));
    attachGeom(hull);
    return hull.get();
}

ConvexHullGeom* Proxy::addConvexHull(const MeshSource& source, const Transform& at) {
    const auto hull = makeShared<ConvexHullGeom>(source, prepareForGeom(at));
    attachGeom(hull);
    return hull.get();
}

void Proxy::addTriangleMesh(const MeshSource& source, const Transform& at) {
    requireStatic("Triangle mesh proxies can only be static.");
    attachGeom(new TriangleMeshGeom(source, at));
}

void Proxy::addPlane(const Vector3& normal, float distance) {
    requireStatic("Plane proxies can only be static.");
    // A plane is placed by neither of the proxy's offsets.
    installGeom(new PlaneGeom(normal, distance));
}

void Proxy::addShapes(const Array<SharedPtr<Shape>>& shapes) {
    for (const SharedPtr<Shape>& shape : shapes)
        addShape(*this, *shape);
}

void Proxy::set_offset(const Transform& newOffset) {
    offset = newOffset;
    for (const SharedPtr<Geom>& geom : geoms)
        geom->setOffset(offset);
    reshape();
}

void Proxy::requireStatic(const char* error) {
    // The proxy is marked before its type is checked. A type other than static is only reported,
    // and the caller goes on to add the geom.
    staticOnly = true;
    if (type != PT_STATIC)
        logError(error);
}

void Proxy::attachGeom(const SharedPtr<Geom>& geom) {
    // The offset has to be on the geom before it is read back for the placement.
    geom->setOffset(offset);
    geom->applyOffset(geom->getOffset() * Transform({}, -centerOfMassOffset));
    installGeom(geom);
}

void Proxy::installGeom(const SharedPtr<Geom>& geom) {
    leaveWorld();
    geoms.add(geom);
    geom->attach(*this);
    // An existing compound takes the newcomer in place. Without one the choice is made afresh: a
    // first unplaced box becomes the shape itself, a second brings the solid count to 2 and so a
    // compound, and a third just joins that.
    if (compound)
        geom->installShape(*compound);
    else
        assembleShape();
    registerWithWorld();
}

void Proxy::clearGeoms() {
    leaveWorld();
    // The body lets go of the compound before it is destroyed. The geoms then lose their back
    // pointer, because shared owners may keep them alive after the list is cleared.
    setCollisionShape(nullptr);
    compound.reset();
    for (const SharedPtr<Geom>& geom : geoms)
        geom->proxy = nullptr;
    geoms.clear();
    registerWithWorld();
}

void Proxy::reshape() {
    leaveWorld();
    assembleShape();
    registerWithWorld();
}

void Proxy::assembleShape() {
    const Geom* lastSolid = nullptr;
    uint32_t solidCount = 0;
    for (const SharedPtr<Geom>& geom : geoms) {
        if (!geom->isEmpty()) {
            lastSolid = geom.get();
            ++solidCount;
        }
    }

    // A bare shape will do only with an identity placement, since it takes a compound to hold a
    // child away from the body's origin. With no solid geom the shape is null. The old compound is
    // dropped after the body has let go of it.
    if (!lastSolid || (solidCount == 1 && lastSolid->placement.isIdentity())) {
        setCollisionShape(lastSolid ? &lastSolid->getShape() : nullptr);
        compound.reset();
        return;
    }
    auto assembled = std::make_unique<btCompoundShape>();
    for (const SharedPtr<Geom>& geom : geoms)
        geom->installShape(*assembled);
    setCollisionShape(assembled.get());
    compound = std::move(assembled);
}

void Proxy::setCollisionShape(btCollisionShape* shape) {
    if (!body)
        return;
    // Without a shape, a body that isn't static gets an empty one instead of null. The proxy owns
    // it, as Bullet doesn't take ownership of a body's shape.
    placeholder = shape || type == PT_STATIC ? nullptr : std::make_unique<btEmptyShape>();
    body->setCollisionShape(shape ? shape : placeholder.get());
}

void Proxy::followScale() {
    const Vector3 scale = offset.get_scale() * entity->get_scale();
    // Nothing could bring a shape back from a size of zero.
    if (scale == followedScale || hasZeroComponent(scale))
        return;

    // Geoms are rescaled by the step since the last size followed: going from 2 to 3 gives a ratio
    // of 1.5. A zero size has returned above without being noted, so 2, 0, 3 ends in 1.5 as well.
    const Vector3 ratio = scale / followedScale;
    followedScale = scale;
    if (!geoms.isEmpty()) {
        const btCollisionShape& shape = body && compound ? *compound : geoms[0]->getShape();
        const bool isUniform = scale == Vector3::ONE * scale.x;
        if (!isUniform && !Geom::supportsNonUniformScale(shape))
            logWarning("Proxy cannot be scaled non-uniformly.");

        for (const SharedPtr<Geom>& geom : geoms)
            geom->rescale(ratio);
        reshape();
    }
    for (const SharedPtr<Joint>& joint : joints)
        joint->refresh();
}

} // namespace Zorvik

/*
 * Keeps a collision shape's place and scaling in step with its proxy. The offset as given is
 * combined with the proxy's offset and the scaling into `offset`, while `placement` says where the
 * shape sits inside the body. The scaling accumulates here and is handed to Bullet as a whole.
 */
#include "physics/Geom.h"

#include "core/Log.h"
#include "physics/BulletMath.h"
#include "physics/Proxy.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btMultiSphereShape.h>

namespace Zorvik {

namespace {

Transform withoutScale(Transform transform) {
    transform.setScale(1.0f);
    return transform;
}

} // namespace

Geom::Geom(std::unique_ptr<btCollisionShape> shape, const Transform& offset, float mass)
    : shape(std::move(shape)), mass(mass), localOffset(withoutScale(offset)), offset(localOffset),
      placement(localOffset) {}

Geom::Geom(const Geom& source, std::unique_ptr<btCollisionShape> shape)
    : shape(std::move(shape)), mass(source.mass), localOffset(source.localOffset), offset(source.offset),
      placement(source.placement), scaling(source.scaling) {
    // The new shape doesn't know the copied scaling yet.
    applyScaling();
}

Geom::~Geom() = default;

GeomType Geom::typeFromShape(const btCollisionShape& shape) {
    switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: return GT_BOX;
    case CONVEX_HULL_SHAPE_PROXYTYPE: return GT_CONVEXHULL;
    case SPHERE_SHAPE_PROXYTYPE: return GT_SPHERE;
    case MULTI_SPHERE_SHAPE_PROXYTYPE:
        // A multi-sphere shape with one sphere counts as a sphere. Unlike Bullet's plain sphere,
        // it can be scaled unevenly.
        return static_cast<const btMultiSphereShape&>(shape).getSphereCount() == 1 ? GT_SPHERE : GT_CAPSULE;
    case CAPSULE_SHAPE_PROXYTYPE: return GT_CAPSULE;
    case CONE_SHAPE_PROXYTYPE: return GT_CONE;
    case CYLINDER_SHAPE_PROXYTYPE: return GT_CYLINDER;
    case TRIANGLE_MESH_SHAPE_PROXYTYPE:
    case SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE: return GT_TRIANGLEMESH;
    case TERRAIN_SHAPE_PROXYTYPE: return GT_TERRAIN;
    case STATIC_PLANE_PROXYTYPE: return GT_PLANE;
    default: logError("Bullet returned an unknown geom class :("); return GT_NONE;
    }
}

bool Geom::supportsNonUniformScale(const btCollisionShape& shape) {
    const int type = shape.getShapeType();
    return type != SPHERE_SHAPE_PROXYTYPE && type != CAPSULE_SHAPE_PROXYTYPE && type != CONE_SHAPE_PROXYTYPE &&
           type != COMPOUND_SHAPE_PROXYTYPE;
}

void Geom::shapeChanged() {
    if (proxy)
        proxy->reshape();
}

void Geom::attach(Proxy& newProxy) {
    proxy = &newProxy;
    // `NO_MASS` is negative and ends here, after the proxy has been set.
    if (mass < 0.0f)
        return;
    // A geometry of mass 2 on a proxy of mass 3 gives 5, and the inertia is worked out as if this
    // shape held all 5.
    const float total = mass + proxy->get_mass();
    btVector3 inertia(0, 0, 0);
    shape->calculateLocalInertia(total, inertia);
    proxy->setMassProps(total, fromBullet(inertia));
}

void Geom::installShape(btCompoundShape& compound) const {
    // The compound gets a plain pointer; the geometry still owns the shape and must outlive its
    // use there.
    if (!isEmpty())
        compound.addChildShape(toBullet(placement), shape.get());
}

void Geom::setOffset(const Transform& proxyOffset) {
    Transform wanted = proxyOffset * localOffset;
    // With a scaling of 2 and no proxy offset, a local position of (1, 0, 0) becomes (2, 0, 0).
    wanted.setPosition(wanted.get_position() * scaling);
    if (wanted == offset)
        return;
    applyOffset(wanted);
    offset = wanted;
}

void Geom::applyOffset(const Transform& inBody) {
    placement = withoutScale(inBody);
}

// Takes the change, not the new scale: a ratio of 1.5 on a scaling of 2 gives 3, and the positions
// grow by 1.5 as well.
void Geom::rescale(const Vector3& ratio) {
    offset.setPosition(offset.get_position() * ratio);
    placement.setPosition(placement.get_position() * ratio);
    scaling *= ratio;
    applyScaling();
}

void Geom::applyScaling() {
    // Bullet would give a mirrored cone a negative radius or height.
    const bool isCone = shape->getShapeType() == CONE_SHAPE_PROXYTYPE;
    // Bullet replaces its former local scaling, so this passes the accumulated value, not the
    // latest ratio.
    shape->setLocalScaling(toBullet(isCone ? scaling.abs() : scaling));
}

} // namespace Zorvik

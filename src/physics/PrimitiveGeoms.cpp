/*
 * Makes a Bullet shape and a mass from a few numbers. Except for the plane, the public
 * constructors apply the offset's scale to the dimensions and delegate to private ones, so shape,
 * mass and stored size agree. A clone builds a new shape from the stored dimensions, or from those
 * that a plane's shape gives back.
 */
#include "physics/PrimitiveGeoms.h"

#include "physics/BulletMath.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btConeShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/CollisionShapes/btMultiSphereShape.h>
#include <BulletCollision/CollisionShapes/btStaticPlaneShape.h>

namespace Zorvik {

namespace {

using ShapePtr = std::unique_ptr<btCollisionShape>;

// Bullet wants half extents: a box of size 2 passes 1.
ShapePtr makeBox(const Vector3& size) {
    return std::make_unique<btBoxShape>(toBullet(size * 0.5f));
}

// Spheres and capsules are multi-spheres, because those can be stretched along one axis.
ShapePtr makeSphere(float radius) {
    const btVector3 center(0, 0, 0);
    // The shape copies the centre and the radius, so addresses of locals will do.
    return std::make_unique<btMultiSphereShape>(&center, &radius, 1);
}

ShapePtr makeAxial(GeomType kind, float radius, float length) {
    if (kind == GT_CONE)
        return std::make_unique<btConeShape>(radius, length);
    // Half the length here, whereas the cone above takes its full height.
    if (kind == GT_CYLINDER)
        return std::make_unique<btCylinderShapeZ>(btVector3(radius, radius, length * 0.5f));
    // With radius 1 and length 4 the centres lie at z = -2 and 2, and the capsule reaches from -3
    // to 3.
    const btVector3 centers[] = {{0, 0, -length * 0.5f}, {0, 0, length * 0.5f}};
    const float radii[] = {radius, radius};
    return std::make_unique<btMultiSphereShape>(centers, radii, 2);
}

ShapePtr makePlane(const Vector3& normal, float distance) {
    const btVector3 given = toBullet(normal);
    // Bullet normalizes the normal, which would divide by zero for a vector without length.
    return std::make_unique<btStaticPlaneShape>(given.fuzzyZero() ? btVector3(0, 0, 1) : given, distance);
}

float sphereVolume(float radius) {
    return 4.0f / 3.0f * PI * radius * radius * radius;
}

float axialVolume(GeomType kind, float radius, float length) {
    const float cylinder = PI * radius * radius * length;
    if (kind == GT_CONE)
        return cylinder / 3.0f;
    // The two half-spheres make one sphere. For radius 1 and length 3 a cone has about 3.14, a
    // cylinder 9.42 and a capsule 13.61.
    return kind == GT_CAPSULE ? cylinder + sphereVolume(radius) : cylinder;
}

/// How much `offset` stretches things along one of its parent's axes. A uniform scale is the same along all of them.
float stretchAlong(const Vector3& parentAxis, const Transform& offset) {
    // Turns the axis back into the offset's frame, where the scale applies. With a scale of (2, 1,
    // 1) and a quarter turn about Z, the parent's Y is the offset's X and gives 2, while the
    // parent's X gives 1.
    return (offset.get_quaternion().inverse().rotVector3(parentAxis) * offset.get_scale()).length();
}

/// Bullet's cone is centred and points along +Y.
Transform coneFrame(const Transform& apex, float length) {
    // For length 2 the middle lies at y = 1. The half turn points the cone's tip back to y = 0,
    // the given offset, and its base to y = 2.
    const Transform halfTurnedMiddle(Quaternion(0.0f, 0.0f, 1.0f, 0.0f), {0.0f, length * 0.5f, 0.0f});
    // The offset's scale is left out because `length` already contains it.
    return Transform(apex.get_quaternion(), apex.get_position()) * halfTurnedMiddle;
}

} // namespace

BoxGeom::BoxGeom(float x, float y, float z, float density, const Transform& offset)
    : BoxGeom(Vector3(x, y, z) * offset.get_scale(), density, offset) {}

BoxGeom::BoxGeom(const Vector3& size, float density, const Transform& offset)
    : Geom(makeBox(size), offset, size.x * size.y * size.z * density), size(size) {}

BoxGeom::BoxGeom(const BoxGeom& source) : Geom(source, makeBox(source.size)), size(source.size) {}

// A radius of 0.5 under a scale of (1, 2, 3) becomes 1.
SphereGeom::SphereGeom(float radius, float density, const Transform& offset)
    : SphereGeom(radius * offset.get_scale().avg(), offset, density) {}

// Only the order of the parameters tells this overload, whose radius is already scaled, from the
// public one.
SphereGeom::SphereGeom(float scaledRadius, const Transform& offset, float density)
    : Geom(makeSphere(scaledRadius), offset, sphereVolume(scaledRadius) * density), radius(scaledRadius) {}

SphereGeom::SphereGeom(const SphereGeom& source) : Geom(source, makeSphere(source.radius)), radius(source.radius) {}

// Negative dimensions count as positive ones, so neither the shape nor the volume sees a sign.
AxialGeom::AxialGeom(GeomType kind, float radius, float length, float density, const Transform& offset)
    : AxialGeom(kind,
                Dimensions{std::abs(radius) * stretchAlong(Vector3::UNIT_X, offset),
                           std::abs(length) * stretchAlong(Vector3::UNIT_Y, offset)},
                density, offset) {}

AxialGeom::AxialGeom(GeomType kind, Dimensions dimensions, float density, const Transform& offset)
    : Geom(makeAxial(kind, dimensions.radius, dimensions.length),
           kind == GT_CONE ? coneFrame(offset, dimensions.length) : offset,
           axialVolume(kind, dimensions.radius, dimensions.length) * density),
      dimensions(dimensions) {}

// The kind isn't stored, so it is asked of the source.
AxialGeom::AxialGeom(const AxialGeom& source)
    : Geom(source, makeAxial(source.typeFromShape(), source.getRadius(), source.getLength())),
      dimensions(source.dimensions) {}

PlaneGeom::PlaneGeom(const Vector3& normal, float distance)
    : Geom(makePlane(normal, distance), Transform::IDENTITY, 0.0f) {}

PlaneGeom::PlaneGeom(const PlaneGeom& source) : Geom(source, makePlane(source.getNormal(), source.getDistance())) {}

Vector3 PlaneGeom::getNormal() const {
    return fromBullet(static_cast<const btStaticPlaneShape&>(getShape()).getPlaneNormal());
}

float PlaneGeom::getDistance() const {
    return static_cast<const btStaticPlaneShape&>(getShape()).getPlaneConstant();
}

} // namespace Zorvik

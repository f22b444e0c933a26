#pragma once

#include "physics/Geom.h"

/// The geometries that a few numbers describe. Their mass is their volume times their density.
namespace Zorvik {

class BoxGeom final : public Geom {
public:
    BoxGeom(float x, float y, float z, float density, const Transform& offset);

    [[nodiscard]] SharedPtr<Geom> clone() const override { return new BoxGeom(*this); }

    /// From face to face.
    [[nodiscard]] const Vector3& getSize() const { return size; }

private:
    BoxGeom(const Vector3& size, float density, const Transform& offset);
    BoxGeom(const BoxGeom& source);

    Vector3 size;
};

class SphereGeom final : public Geom {
public:
    /// The radius grows by the mean of the offset's scale.
    SphereGeom(float radius, float density, const Transform& offset);

    [[nodiscard]] SharedPtr<Geom> clone() const override { return new SphereGeom(*this); }

    [[nodiscard]] float getRadius() const { return radius; }

private:
    SphereGeom(float scaledRadius, const Transform& offset, float density);
    SphereGeom(const SphereGeom& source);

    float radius;
};

/// A solid with a radius and a length. They grow by what the offset's scale comes to along the proxy's X and Y.
class AxialGeom : public Geom {
public:
    [[nodiscard]] float getRadius() const { return dimensions.radius; }
    [[nodiscard]] float getLength() const { return dimensions.length; }

protected:
    struct Dimensions {
        float radius;
        float length;
    };

    /// `kind` is GT_CAPSULE, GT_CYLINDER or GT_CONE.
    AxialGeom(GeomType kind, float radius, float length, float density, const Transform& offset);
    AxialGeom(const AxialGeom& source);

private:
    AxialGeom(GeomType kind, Dimensions dimensions, float density, const Transform& offset);

    Dimensions dimensions;
};

/// Centred, along Z. The length lies between the centres of the half-spheres.
class CapsuleGeom final : public AxialGeom {
public:
    CapsuleGeom(float radius, float length, float density, const Transform& offset)
        : AxialGeom(GT_CAPSULE, radius, length, density, offset) {}

    [[nodiscard]] SharedPtr<Geom> clone() const override { return new CapsuleGeom(*this); }
};

/// Centred, along Z.
class CylinderGeom final : public AxialGeom {
public:
    CylinderGeom(float radius, float length, float density, const Transform& offset)
        : AxialGeom(GT_CYLINDER, radius, length, density, offset) {}

    [[nodiscard]] SharedPtr<Geom> clone() const override { return new CylinderGeom(*this); }
};

/// The apex lies at the given offset and the base `length` along its +Y. `getOffset` is the frame halfway between the
/// two, whose +Y points to the apex.
class ConeGeom final : public AxialGeom {
public:
    ConeGeom(float radius, float length, float density, const Transform& offset)
        : AxialGeom(GT_CONE, radius, length, density, offset) {}

    [[nodiscard]] SharedPtr<Geom> clone() const override { return new ConeGeom(*this); }
};

/// The half-space behind the points p with normal · p = distance. It weighs nothing.
class PlaneGeom final : public Geom {
public:
    /// +Z stands in for a normal of no length.
    PlaneGeom(const Vector3& normal, float distance);

    [[nodiscard]] SharedPtr<Geom> clone() const override { return new PlaneGeom(*this); }

    /// Of unit length.
    [[nodiscard]] Vector3 getNormal() const;
    [[nodiscard]] float getDistance() const;

private:
    PlaneGeom(const PlaneGeom& source);
};

} // namespace Zorvik
